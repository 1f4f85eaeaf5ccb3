#include "platform/qt/MetafilePicture.h"

#include "platform/Failure.h"
#include "platform/qt/ModalWait.h"
#include "platform/qt/PictureLoader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>

namespace platform::qt {

namespace {

constexpr auto HelperName = "tessamark-metafile-helper";

} // namespace

QString DefaultMetafileHelperPath()
{
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(HelperName);
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(TESSAMARK_METAFILE_HELPER_BUILD_PATH);
}

std::optional<metafile::Format> SniffMetafile(const QByteArray& head) { return metafile::Sniff(BytesOf(head)); }

QImage MetafileRenderer::Render(const QByteArray& bytes, QSize size) const
{
    if (size.isEmpty() || qint64(size.width()) * size.height() > metafile::MaxRenderPixels)
        throw Failure("the metafile is too large to draw at this size");
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw Failure("not enough memory to draw the metafile");

    const QDeadlineTimer deadline(timeoutMs_);
    // The helper may take seconds: the windows keep painting meanwhile, with no input
    // reaching them, while the caller waits as for a dialog's answer.
    ModalWait wait;
    QProcess helper;
    helper.setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(&helper, &QProcess::readyReadStandardOutput, &wait, &ModalWait::Wake);
    QObject::connect(&helper, &QProcess::finished, &wait, &ModalWait::Wake);
    QObject::connect(&helper, &QProcess::errorOccurred, &wait, &ModalWait::Wake);
    helper.start(helperPath_, {QString::number(size.width()), QString::number(size.height())});
    if (!helper.waitForStarted(int(deadline.remainingTime())))
        throw Failure("the metafile helper cannot be started");

    // QProcess feeds the input while the event loop runs.
    helper.write(bytes);
    helper.closeWriteChannel();

    auto* pixels = reinterpret_cast<char*>(image.bits());
    const qint64 expected = image.sizeInBytes();
    qint64 received = 0;
    while (received < expected && !deadline.hasExpired()) {
        if (helper.bytesAvailable() == 0) {
            if (helper.state() == QProcess::NotRunning)
                break;
            wait.Once(deadline);
            continue;
        }
        const qint64 chunk = helper.read(pixels + received, expected - received);
        if (chunk <= 0)
            break;
        received += chunk;
    }
    while (received == expected && helper.state() != QProcess::NotRunning && !deadline.hasExpired())
        wait.Once(deadline);
    const bool finished = received == expected && helper.state() == QProcess::NotRunning;
    if (!finished) {
        helper.kill();
        helper.waitForFinished(1000);
        throw Failure(deadline.hasExpired() ? "the metafile took too long to draw" : "the metafile cannot be drawn");
    }
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0 || helper.bytesAvailable() != 0)
        throw Failure("the metafile cannot be drawn");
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

QImage MetafilePicture::ToImage(QSize size) const
{
    if (size.isEmpty() || size == natural_.size())
        return natural_;
    if (lastRendered_.size() != size)
        lastRendered_ = renderer_.Render(bytes_, size);
    return lastRendered_;
}

} // namespace platform::qt
