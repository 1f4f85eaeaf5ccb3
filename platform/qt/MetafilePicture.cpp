#include "platform/qt/MetafilePicture.h"

#include "platform/Failure.h"
#include "platform/qt/Background.h"
#include "platform/qt/ModalWait.h"
#include "platform/qt/PictureLoader.h"
#include "platform/qt/PixelScale.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::qt {

namespace {

constexpr auto HelperName = "tessamark-metafile-helper";

// The helper says why it failed on the last line it writes to standard error; the
// libraries may have written other lines before.
std::string HelperReason(const QByteArray& errors)
{
    const QList<QByteArray> lines = errors.trimmed().split('\n');
    const QString last = QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.last()).trimmed().left(200);
    return last.isEmpty() ? std::string("the metafile helper failed") : last.toStdString();
}

// The pieces the surface asks a zoomed metafile for: whole tiles of the surface, so a
// piece serves every read that falls on it.
constexpr int PieceSide = TiledBitmap::kTileSide;
// What the drawn pieces may hold: more than a 4K screen shows, within the memory a zoom
// may cost beyond the picture.
constexpr std::size_t MaxPieces = 192; // 48 MB of 256 x 256 pieces

// Premultiplied pixels composed on white, in place: each channel gains what the alpha
// leaves of white.
void ComposeOnWhite(QRgb* pixels, int count)
{
    // No channel of a premultiplied pixel exceeds its alpha, so no sum carries over.
    for (int x = 0; x < count; ++x) {
        const quint32 p = pixels[x];
        pixels[x] = (p + (255u - (p >> 24)) * 0x010101u) | 0xFF000000u;
    }
}

void ComposeOnWhite(QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        ComposeOnWhite(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width());
}

void FillWhite(QImage& image, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + area.left(), row + area.right() + 1, qRgb(255, 255, 255));
    }
}

void CopyPixels(const QImage& source, QRect area, QImage& destination, QPoint at)
{
    const std::size_t bytes = std::size_t(area.width()) * sizeof(QRgb);
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(destination.scanLine(at.y() + y)) + at.x(),
                    reinterpret_cast<const QRgb*>(source.constScanLine(area.top() + y)) + area.left(), bytes);
}

// A metafile at one size, drawn a piece at a time by the helper and kept in a bounded
// cache. Until a piece is drawn, the natural-size drawing stretched stands in for it.
class MetafileDrawing final : public DrawnPicture {
public:
    MetafileDrawing(QByteArray bytes, MetafileRenderer renderer, QImage natural, QSize target)
        : bytes_(std::move(bytes)), renderer_(std::move(renderer)), natural_(std::move(natural)), target_(target),
          columns_((target.width() + PieceSide - 1) / PieceSide)
    {
    }

    bool Read(QSize, QRect area, QImage& destination, QPoint at, bool wait) const override
    {
        area &= QRect(QPoint(), target_);
        const QPoint offset = at - area.topLeft();
        std::vector<QRect> missing;
        {
            const std::lock_guard guard(lock_);
            ForEachPiece(area, [&](int key, QRect piece) {
                const QRect part = piece & area;
                const auto found = pieces_.find(key);
                if (found == pieces_.end()) {
                    missing.push_back(part);
                    return;
                }
                found->second.used = ++clock_;
                if (found->second.pixels.isNull())
                    FillWhite(destination, part.translated(offset)); // the helper failed here
                else
                    CopyPixels(found->second.pixels, part.translated(-piece.topLeft()), destination,
                               part.topLeft() + offset);
            });
        }
        if (missing.empty())
            return true;
        if (!wait) {
            for (const QRect& part : missing)
                StandIn(part, destination, part.topLeft() + offset);
            return false;
        }
        // Read through (a band of a save) or gone from the cache since Prepare: drawn
        // for this read alone, in one helper, and not kept.
        QRect bounds;
        for (const QRect& part : missing)
            bounds |= part;
        try {
            for (auto& [drawnArea, drawn] : RenderInParts(bounds)) {
                ComposeOnWhite(drawn);
                for (const QRect& part : missing)
                    if (const QRect common = part & drawnArea; !common.isEmpty())
                        CopyPixels(drawn, common.translated(-drawnArea.topLeft()), destination,
                                   common.topLeft() + offset);
            }
        } catch (const Failure&) {
            for (const QRect& part : missing)
                FillWhite(destination, part.translated(offset));
        }
        return true;
    }

    void Prepare(QSize, QRect area) const override
    {
        try {
            Draw(area);
        } catch (const Failure&) {
            // The pieces stay blank: a hostile file costs what it cannot draw, not the window.
        }
    }

    // Draws the pieces of area not drawn yet, in one helper; Failure with its reason.
    void Draw(QRect area) const
    {
        area &= QRect(QPoint(), target_);
        QRect bounds;
        std::vector<int> keys;
        {
            const std::lock_guard guard(lock_);
            ForEachPiece(area, [&](int key, QRect piece) {
                if (!pieces_.count(key)) {
                    bounds |= piece;
                    keys.push_back(key);
                }
            });
        }
        if (keys.empty() || keys.size() > MaxPieces)
            return; // a larger read is drawn part by part as it is read
        std::vector<std::pair<QRect, QImage>> drawn;
        try {
            drawn = RenderInParts(bounds);
        } catch (const Failure&) {
            const std::lock_guard guard(lock_);
            for (const int key : keys)
                pieces_[key] = Piece{QImage(), ++clock_};
            throw;
        }
        const std::lock_guard guard(lock_);
        for (auto& partDrawn : drawn) {
            const QRect part = partDrawn.first;
            QImage& pixels = partDrawn.second;
            ComposeOnWhite(pixels);
            ForEachPiece(part, [&](int key, QRect piece) {
                pieces_[key] = Piece{pixels.copy(piece.translated(-part.topLeft())), ++clock_};
            });
        }
        while (pieces_.size() > MaxPieces) {
            const auto oldest = std::min_element(pieces_.begin(), pieces_.end(), [](const auto& a, const auto& b) {
                return a.second.used < b.second.used;
            });
            pieces_.erase(oldest);
        }
    }

private:
    // A screenful or a band of a save is drawn by two helpers side by side, one on a
    // worker: each costs its start-up and a walk of every record, which two processors
    // then share.
    std::vector<std::pair<QRect, QImage>> RenderInParts(QRect bounds) const
    {
        // Cut across the longer side, on a piece's edge.
        const bool across = bounds.height() >= bounds.width();
        const int pieces = (across ? bounds.height() : bounds.width()) / PieceSide;
        // Only the window's thread splits: a worker waiting on the pool for its other
        // half could wait for ever while the pool's threads all wait likewise.
        const bool windowThread =
            QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
        if (!windowThread || pieces < 2 || qint64(bounds.width()) * bounds.height() < (1 << 20))
            return {{bounds, renderer_.Render(bytes_, target_, bounds)}};
        const QRect upper(bounds.topLeft(), across ? QSize(bounds.width(), pieces / 2 * PieceSide)
                                                   : QSize(pieces / 2 * PieceSide, bounds.height()));
        const QRect lower = across ? QRect(QPoint(bounds.left(), upper.bottom() + 1), bounds.bottomRight())
                                   : QRect(QPoint(upper.right() + 1, bounds.top()), bounds.bottomRight());
        const auto other = StartInBackground<QImage>([bytes = bytes_, renderer = renderer_, target = target_, lower] {
            return renderer.Render(bytes, target, lower);
        });
        std::vector<std::pair<QRect, QImage>> drawn;
        try {
            drawn.emplace_back(upper, renderer_.Render(bytes_, target_, upper));
        } catch (const Failure&) {
            other.wait(); // no helper is left behind
            throw;
        }
        drawn.emplace_back(lower, AwaitResponsively(other));
        return drawn;
    }

    struct Piece {
        QImage pixels; // null: the helper could not draw it
        std::uint64_t used = 0;
    };

    template <class Visit>
    void ForEachPiece(QRect area, Visit&& visit) const
    {
        if (area.isEmpty())
            return;
        for (int row = area.top() / PieceSide; row <= area.bottom() / PieceSide; ++row)
            for (int column = area.left() / PieceSide; column <= area.right() / PieceSide; ++column)
                visit(row * columns_ + column,
                      QRect(column * PieceSide, row * PieceSide, PieceSide, PieceSide) & QRect(QPoint(), target_));
    }

    // The natural-size drawing stretched over part, on white.
    void StandIn(QRect part, QImage& destination, QPoint at) const
    {
        if (natural_.isNull()) {
            FillWhite(destination, QRect(at, part.size()));
            return;
        }
        ScaleNearest(destination, at, natural_, target_, part);
        for (int y = 0; y < part.height(); ++y)
            ComposeOnWhite(reinterpret_cast<QRgb*>(destination.scanLine(at.y() + y)) + at.x(), part.width());
    }

    QByteArray bytes_;
    MetafileRenderer renderer_;
    QImage natural_;
    QSize target_;
    int columns_;
    mutable std::mutex lock_;
    mutable std::unordered_map<int, Piece> pieces_;
    mutable std::uint64_t clock_ = 0;
};

} // namespace

QString DefaultMetafileHelperPath()
{
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(HelperName);
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(TESSAMARK_METAFILE_HELPER_BUILD_PATH);
}

std::optional<metafile::Format> SniffMetafile(const QByteArray& head) { return metafile::Sniff(BytesOf(head)); }

QImage MetafileRenderer::Render(const QByteArray& bytes, QSize size, QRect area) const
{
    if (size.isEmpty() || area.isEmpty() || !QRect(QPoint(), size).contains(area)
        || qint64(area.width()) * area.height() > metafile::MaxRenderPixels)
        throw Failure("the metafile is too large to draw at this size");
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw Failure("not enough memory to draw the metafile");

    const QDeadlineTimer deadline(timeoutMs_);
    // The helper may take seconds: on the window's thread the windows keep painting
    // meanwhile, with no input reaching them, while the caller waits as for a dialog's
    // answer. A worker (saving, copying, printing) just blocks.
    const bool windowThread =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    std::optional<ModalWait> wait;
    if (windowThread)
        wait.emplace();
    QProcess helper;
    auto* pixels = reinterpret_cast<char*>(image.bits());
    const qint64 expected = image.sizeInBytes();
    qint64 received = 0;
    // The pixels go straight into the image as they come, without waking the caller for
    // every pipe's worth; the caller wakes once the helper has ended.
    const auto drain = [&] {
        while (received < expected && helper.bytesAvailable() > 0) {
            const qint64 chunk = helper.read(pixels + received, expected - received);
            if (chunk <= 0)
                break;
            received += chunk;
        }
        if (received == expected && helper.bytesAvailable() > 0)
            helper.kill(); // more than it was asked for: it would fill our memory until the deadline
    };
    QObject::connect(&helper, &QProcess::readyReadStandardOutput, drain);
    if (wait) {
        QObject::connect(&helper, &QProcess::finished, &*wait, &ModalWait::Wake);
        QObject::connect(&helper, &QProcess::errorOccurred, &*wait, &ModalWait::Wake);
    }
    helper.start(helperPath_,
                 {QString::number(size.width()), QString::number(size.height()), QString::number(area.left()),
                  QString::number(area.top()), QString::number(area.width()), QString::number(area.height())});
    if (!helper.waitForStarted(int(deadline.remainingTime())))
        throw Failure("the metafile helper cannot be started");

    // QProcess feeds the input while the event loop runs, or while it waits.
    helper.write(bytes);
    helper.closeWriteChannel();
    while (helper.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        if (wait)
            wait->Once(deadline);
        else
            helper.waitForFinished(int(std::clamp<qint64>(deadline.remainingTime(), 0, 100)));
    }
    drain();
    if (helper.state() != QProcess::NotRunning) {
        helper.kill();
        helper.waitForFinished(1000);
        throw Failure("the metafile took too long to draw");
    }
    if (helper.exitStatus() != QProcess::NormalExit)
        throw Failure("the metafile helper crashed");
    if (helper.exitCode() != 0 || received != expected || helper.bytesAvailable() != 0)
        throw Failure(HelperReason(helper.readAllStandardError()));
    return image;
}

std::shared_ptr<MetafilePicture> MetafilePicture::Create(QByteArray bytes, metafile::Format format,
                                                         MetafileRenderer renderer)
{
    const auto header = metafile::ReadHeader(BytesOf(bytes));
    if (!header || header->format != format)
        throw Failure("damaged metafile");
    RefuseUnshowableSize(header->width, header->height);
    QImage natural = renderer.Render(bytes, QSize(header->width, header->height));
    return std::shared_ptr<MetafilePicture>(
        new MetafilePicture(std::move(bytes), format, std::move(natural), std::move(renderer)));
}

MetafilePicture::MetafilePicture(QByteArray bytes, metafile::Format format, QImage natural, MetafileRenderer renderer)
    : bytes_(std::move(bytes)), format_(format), natural_(std::move(natural)), renderer_(std::move(renderer))
{
}

void MetafilePicture::Draw(QPainter& painter, const QRect& target) const
{
    painter.drawImage(target.topLeft(), ToImage(target.size()));
}

QImage MetafilePicture::OnWhite() const
{
    // As the surface composed it before: white, and the drawing over it.
    QImage image(natural_.size(), QImage::Format_RGB32);
    if (image.isNull())
        throw Failure("not enough memory for the picture");
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, natural_);
    return image;
}

std::shared_ptr<const DrawnPicture> MetafilePicture::DrawnAt(QSize target, QRect first) const
{
    auto drawing = std::make_shared<MetafileDrawing>(bytes_, renderer_, natural_, target);
    try {
        drawing->Draw(first);
    } catch (const Failure& failure) {
        throw Failure("the metafile cannot be drawn at " + std::to_string(target.width()) + " x "
                      + std::to_string(target.height()) + ": " + failure.what());
    }
    return drawing;
}

QImage MetafilePicture::ToImage(QSize size) const
{
    if (size.isEmpty() || size == natural_.size())
        return natural_;
    if (lastRendered_.size() != size)
        lastRendered_ = renderer_.Render(bytes_, size);
    return lastRendered_;
}

} // namespace platform::qt
