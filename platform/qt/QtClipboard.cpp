#include "platform/qt/QtClipboard.h"

#include "platform/Failure.h"
#include "platform/qt/Background.h"
#include "platform/qt/BitmapSaver.h"
#include "platform/qt/MetafilePicture.h"
#include "platform/qt/ModalWait.h"
#include "platform/qt/PictureLoader.h"
#include "platform/qt/SurfacePicture.h"
#include "platform/qt/XSelection.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace platform::qt {

namespace {

const QString BmpType = QStringLiteral("image/bmp");
const QString PngType = QStringLiteral("image/png");
const QString EmfType = QStringLiteral("image/x-emf");
const QString WmfType = QStringLiteral("image/x-wmf");
const QString UriListType = QStringLiteral("text/uri-list");
constexpr const char* kClipboardPictureEmpty = "the clipboard's picture is empty";

// Waits for another program's answer as the metafile helper is waited for: the windows
// keep painting and the timers run, and the user's input is dropped, not held back to
// arrive when the wait is over.
template <class T>
T AwaitModally(const std::shared_future<T>& result)
{
    const auto ready = [&result] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    if (!ready()) {
        ModalWait wait;
        QTimer poll;
        poll.setInterval(2); // well inside a frame
        QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
            if (ready())
                wait.Wake();
        });
        poll.start();
        while (!ready())
            wait.Once(QDeadlineTimer(QDeadlineTimer::Forever));
    }
    return result.get();
}

// What a program's QMimeData offers: the formats read once, as from any other offer.
class MimeOffer final : public OfferedData {
public:
    explicit MimeOffer(const QMimeData& data) : data_(data) {}
    QStringList Formats() override { return data_.formats(); }
    QByteArray Data(const QString& type) override { return data_.data(type); }

private:
    const QMimeData& data_;
};

template <typename Pixels> // a QImage, or a picture that reads in bands
QByteArray EncodeBmp(const Pixels& image)
{
    QByteArray bytes;
    EncodeBitmap24(image, [&bytes](const char* data, std::size_t size) {
        bytes.append(data, qsizetype(size));
        return true;
    });
    return bytes;
}

QByteArray EncodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(90); // light compression: most of PNG's cost is in zlib's effort
    writer.write(image);
    return bytes;
}

// What we put on the clipboard. Encoding waits until a program asks for a format: a
// 24-megapixel surface costs nothing to copy, and a Windows bitmap, which other programs
// take, is written in a fraction of the time PNG's compression would take. The encoding
// runs on a worker thread while the window goes on painting, and each format is made
// once however often it is asked for.
class PictureMimeData final : public QMimeData {
    Q_OBJECT
public:
    PictureMimeData(PicturePtr picture, bool asBitmap) : picture_(std::move(picture)), asBitmap_(asBitmap)
    {
        // A bitmap comes in sharing the drawing surface's pixels, and the next line drawn
        // would make the surface copy them all while the user waits. A worker makes the
        // clipboard's own copy instead, which then takes the shared one's place.
        if (const auto* bitmap = dynamic_cast<const BitmapPicture*>(picture_.get())) {
            const std::shared_future<PicturePtr> own = StartInBackground<PicturePtr>(
                [image = bitmap->Image()] { return std::make_shared<BitmapPicture>(image.copy()); });
            auto* poll = new QTimer(this);
            poll->setInterval(5);
            QObject::connect(poll, &QTimer::timeout, this, [this, poll, own] {
                if (own.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                    return;
                poll->deleteLater();
                try {
                    picture_ = own.get();
                } catch (...) {
                    // No memory for a copy: the shared pixels stay, and the copy is made
                    // when the surface next changes.
                }
            });
            poll->start();
        }
    }

    const PicturePtr& Picture() const { return picture_; }

    QStringList formats() const override
    {
        QStringList list;
        if (const auto* metafile = Metafile())
            list << (metafile->Format() == metafile::Format::Emf ? EmfType : WmfType);
        list << BmpType << PngType;
        return list;
    }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType metaType) const override
    {
        if (metaType.id() == QMetaType::QImage || type == QLatin1String("application/x-qt-image"))
            return Image();
        if (type == BmpType || type == PngType) {
            auto& pending = type == BmpType ? bmp_ : png_;
            if (!pending.valid()) {
                // A snapshot of the surface is read on the worker, which the surface
                // never writes into (a line copies the piece it touches first): in bands
                // for a bitmap, made whole only for PNG. Any other picture is made pixels
                // here, where it lives.
                const bool png = type == PngType;
                if (dynamic_cast<const SurfacePicture*>(picture_.get()))
                    pending = StartInBackground<QByteArray>([picture = picture_, png] {
                        const QtPicture& surface = AsQtPicture(*picture);
                        return png ? EncodePng(surface.ToImage()) : EncodeBmp(surface);
                    });
                else
                    pending = StartInBackground<QByteArray>(
                        [image = Image(), png] { return png ? EncodePng(image) : EncodeBmp(image); });
            }
            // A copy: the window system may replace this data object while we wait.
            const std::shared_future<QByteArray> result = pending;
            return AwaitResponsively(result);
        }
        if (const auto* metafile = Metafile(); metafile && hasFormat(type))
            return metafile->Bytes();
        return {};
    }

private:
    const MetafilePicture* Metafile() const
    {
        return asBitmap_ ? nullptr : dynamic_cast<const MetafilePicture*>(picture_.get());
    }
    QImage Image() const { return AsQtPicture(*picture_).ToImage(); }

    PicturePtr picture_;
    bool asBitmap_;
    mutable std::shared_future<QByteArray> bmp_, png_;
};

// A picture of our own kind that stays valid however long the clipboard keeps it.
PicturePtr Keep(const Picture& picture, bool asBitmap)
{
    const QtPicture& source = AsQtPicture(picture);
    const auto* metafile = dynamic_cast<const MetafilePicture*>(&source);
    if (metafile && !asBitmap)
        return std::make_shared<MetafilePicture>(*metafile);
    // A snapshot of the surface shares its pieces: keeping it copies no pixels.
    if (const auto* surface = dynamic_cast<const SurfacePicture*>(&source))
        return std::make_shared<SurfacePicture>(*surface);
    QImage image = source.ToImage();
    if (image.isNull())
        throw Failure("no picture to put on the clipboard");
    return std::make_shared<BitmapPicture>(std::move(image));
}

} // namespace

void QtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

void QtClipboard::SetPicture(const Picture& picture, bool asBitmap)
{
    QGuiApplication::clipboard()->setMimeData(new PictureMimeData(Keep(picture, asBitmap), asBitmap));
}

PicturePtr QtClipboard::GetPicture()
{
    const BusyCursor busy; // another program may take its time to hand its picture over
    QClipboard* clipboard = QGuiApplication::clipboard();
    // On X another program's offer is read over a connection of our own, on a worker;
    // Qt's reading would hold the window still for each question an owner leaves
    // unanswered. Our own picture comes back from Qt without any question asked.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !clipboard->ownsClipboard()) {
        auto reader = std::make_shared<XSelectionReader>();
        class XOffer final : public OfferedData {
        public:
            explicit XOffer(std::shared_ptr<XSelectionReader> reader) : reader_(std::move(reader)) {}
            QStringList Formats() override
            {
                return AwaitModally(StartInBackground<QStringList>([r = reader_] { return r->Targets(); }));
            }
            QByteArray Data(const QString& type) override
            {
                return AwaitModally(StartInBackground<QByteArray>([r = reader_, type] { return r->Read(type); }));
            }

        private:
            std::shared_ptr<XSelectionReader> reader_;
        } offer(reader);
        return PictureFromOffer(offer, loader_, kClipboardPictureEmpty);
    }
    const QMimeData* data = clipboard->mimeData();
    if (!data)
        throw Failure(kClipboardEmpty);
    if (const auto* ours = qobject_cast<const PictureMimeData*>(data))
        return ours->Picture();
    MimeOffer offer(*data);
    return PictureFromOffer(offer, loader_, kClipboardPictureEmpty);
}

PicturePtr PictureFromMimeData(const QMimeData& data, QtPictureLoader& loader)
{
    MimeOffer offer(data);
    return PictureFromOffer(offer, loader, "the dropped picture is empty");
}

PicturePtr PictureFromOffer(OfferedData& offer, QtPictureLoader& loader, const char* emptyReason)
{
    // Asked once: an owner that does not answer costs one wait, not one per format.
    const QStringList formats = offer.Formats();
    // The bytes of one format; an empty offer is named as such, not as a damaged file.
    const auto bytesOf = [&offer, emptyReason](const QString& type) {
        QByteArray bytes = offer.Data(type);
        if (bytes.isEmpty())
            throw Failure(emptyReason);
        return bytes;
    };
    // Metafiles first, so they stay vector pictures; then the raster formats, through our
    // own reader and its limits.
    for (const QString& type : {EmfType, WmfType, QStringLiteral("image/emf"), QStringLiteral("image/wmf")})
        if (formats.contains(type))
            return loader.FromBytes(bytesOf(type));
    QStringList rasterTypes{BmpType, PngType};
    for (const QString& type : formats)
        if (type.startsWith(QLatin1String("image/")) && !rasterTypes.contains(type))
            rasterTypes << type;
    // The first reason is the one told: the most likely format's.
    std::string reason;
    for (const QString& type : rasterTypes) {
        if (!formats.contains(type))
            continue;
        try {
            return loader.FromBytes(bytesOf(type));
        } catch (const Failure& failure) {
            // another format of the same picture may still be readable
            if (reason.empty())
                reason = failure.what() == std::string(kCutShort) ? "the picture is cut short" : failure.what();
        }
    }
    if (formats.contains(UriListType)) {
        // One URL a line, as RFC 2483 has it; comments begin with '#'.
        for (const QByteArray& line : offer.Data(UriListType).split('\n')) {
            const QUrl url(QString::fromUtf8(line.trimmed()));
            if (!line.startsWith('#') && url.isLocalFile())
                return loader.Load(url.toLocalFile().toStdString());
        }
    }
    throw Failure(reason.empty() ? "no picture is offered" : reason);
}

} // namespace platform::qt

#include "QtClipboard.moc"
