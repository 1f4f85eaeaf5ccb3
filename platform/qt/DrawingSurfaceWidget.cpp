#include "platform/qt/DrawingSurfaceWidget.h"

#include "platform/Failure.h"
#include "platform/qt/Background.h"
#include "platform/qt/ControlAdapters.h"
#include "platform/qt/LineRaster.h"
#include "platform/qt/MetafilePicture.h"
#include "platform/qt/ModalWait.h"
#include "platform/qt/PixelScale.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/SurfacePicture.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace platform::qt {

namespace {

int ButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int ButtonsCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

// A screen frame: lines drawn within one frame are repainted together.
constexpr int kFrameMilliseconds = 15;

int PixelsOf(float size) { return std::max(0, int(std::lround(size))); }

} // namespace

DrawingSurfaceWidget::DrawingSurfaceWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel comes from the bitmap
    setMouseTracking(true);                // the band follows the pointer without a button held
}

void DrawingSurfaceWidget::Clear()
{
    bitmap_.Clear();
    update();
}

const QImage& DrawingSurfaceWidget::Bitmap() const { return bitmap_.Whole(); }

void DrawingSurfaceWidget::PaintPicture(const Picture& picture)
{
    PaintPicture(picture, picture.Width(), picture.Height());
}

void DrawingSurfaceWidget::PaintPicture(const Picture& picture, int width, int height)
{
    const QtPicture& source = AsQtPicture(picture);
    if (width <= 0 || height <= 0)
        throw Failure("no picture to paint");
    const auto* bitmap = dynamic_cast<const BitmapPicture*>(&source);
    const auto* metafile = dynamic_cast<const MetafilePicture*>(&source);
    const QSize surface = bitmap_.Size();
    if (metafile && bitmap_.IsBlank()) {
        // On the white background, a metafile is its drawing composed on white: at its
        // own size that is one image; at any other, the parts read, drawn by the helper.
        const QSize target(width, height);
        if (target == QSize(metafile->Width(), metafile->Height())) {
            bitmap_.SetPicture(metafile->OnWhite(), target);
        } else {
            const BusyCursor busy;
            bitmap_.SetPicture(metafile->DrawnAt(target, FirstShown(target)), target);
        }
        update();
        return;
    }
    const bool opaque = bitmap && !bitmap->Image().isNull() && !bitmap->Image().hasAlphaChannel();
    if (opaque && width >= surface.width() && height >= surface.height()) {
        // An opaque bitmap over the whole surface: what was there does not matter, and
        // the picture is kept as it is, stretched only where it is shown or drawn on. A
        // grey or paletted picture is widened once, at its own size.
        const QImage& image = bitmap->Image();
        bitmap_.SetPicture(CanScaleNearest(image) ? image : image.convertToFormat(QImage::Format_RGB32),
                           QSize(width, height));
    } else {
        const BusyCursor busy; // a metafile drawn afresh, or a whole bitmap painted over
        QPainter painter(&bitmap_.Whole());
        source.Draw(painter, QRect(0, 0, width, height));
    }
    update();
}

QRect DrawingSurfaceWidget::FirstShown(QSize target) const
{
    // The view is about to centre the new zoom, which sets its scroll bars to 1/2.15 and
    // 1/2.25 of their range: what shows first is the viewport's size there. A guess that
    // misses costs a stand-in for a moment, not a wrong picture.
    const QSize shown = (parentWidget() ? parentWidget()->size() : size()).boundedTo(target);
    const QRect first(
        QPoint(int((target.width() - shown.width()) / 2.15), int((target.height() - shown.height()) / 2.25)), shown);
    return first.isEmpty() ? QRect(QPoint(), target.boundedTo(QSize(1, 1))) : first;
}

void DrawingSurfaceWidget::AwaitParts(const QRect& area)
{
    awaited_ |= area;
    if (!awaitScheduled_) {
        awaitScheduled_ = true;
        QTimer::singleShot(0, this, &DrawingSurfaceWidget::DrawAwaited);
    }
}

void DrawingSurfaceWidget::DrawAwaited()
{
    awaitScheduled_ = false;
    // Only what is still on screen and not on its way already: a scroll may have moved on.
    const QRect area = awaited_ & visibleRegion().boundingRect();
    awaited_ = QRect();
    if (area.isEmpty() || drawing_.contains(area))
        return;
    drawing_ |= area;
    ++drawings_;
    // On workers, so that the window takes input meanwhile (a pan's release included);
    // a screenful in two halves, one helper each. A snapshot shares the surface's
    // picture and its cache of parts.
    std::vector<QRect> halves{area};
    if (area.height() >= 2 * TiledBitmap::kTileSide) {
        const int cut = (area.top() + area.height() / 2) / TiledBitmap::kTileSide * TiledBitmap::kTileSide;
        halves = {QRect(area.topLeft(), QPoint(area.right(), cut - 1)),
                  QRect(QPoint(area.left(), cut), area.bottomRight())};
    }
    auto left = std::make_shared<std::atomic<int>>(int(halves.size()));
    for (const QRect& half : halves)
        StartInBackground<bool>([pixels = bitmap_, half, area, left, self = QPointer(this)] {
            pixels.Prepare(half);
            if (--*left == 0)
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, area] {
                        if (self)
                            self->PartsDrawn(area);
                    },
                    Qt::QueuedConnection);
            return true;
        });
}

void DrawingSurfaceWidget::PartsDrawn(const QRect& area)
{
    if (--drawings_ == 0)
        drawing_ = QRect();
    update(area); // a part pushed out of the cache meanwhile is asked for again by this paint
}

PicturePtr DrawingSurfaceWidget::Image() const { return std::make_shared<SurfacePicture>(bitmap_); }

void DrawingSurfaceWidget::SetDrawWidth(int pixels) { width_ = std::clamp(pixels, 1, 8); }

void DrawingSurfaceWidget::Line(int x1, int y1, int x2, int y2, Colour colour)
{
    const RasterOp op = mode_ == DrawMode::Invert ? RasterOp::Invert : RasterOp::Copy;
    const QRect changed =
        bitmap_.Line({x1, y1}, {x2, y2}, width_, op, qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    if (!changed.isEmpty())
        RequestRepaint(changed); // only what the line touched
}

namespace {
struct BitmapCheckpoint final : SurfaceCheckpoint {
    explicit BitmapCheckpoint(const TiledBitmap& bitmap) : pixels(bitmap) {}
    TiledBitmap pixels;
};
} // namespace

std::shared_ptr<const SurfaceCheckpoint> DrawingSurfaceWidget::Checkpoint() const
{
    // A bitmap drawn into as one image (a picture with transparent parts) would be copied
    // whole by the next line while the checkpoint shares it.
    bitmap_.Settle();
    return std::make_shared<BitmapCheckpoint>(bitmap_);
}

void DrawingSurfaceWidget::Restore(const SurfaceCheckpoint& checkpoint)
{
    const auto& saved = dynamic_cast<const BitmapCheckpoint&>(checkpoint);
    if (saved.pixels.Size() != bitmap_.Size())
        throw Failure("the surface changed size since the checkpoint");
    bitmap_ = saved.pixels;
    update();
}

void DrawingSurfaceWidget::RequestRepaint(const QRect& area)
{
    dirty_ |= area;
    if (!frame_.isActive())
        frame_.start(kFrameMilliseconds, Qt::PreciseTimer, this);
}

void DrawingSurfaceWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != frame_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    if (dirty_.isEmpty()) {
        frame_.stop();
        return;
    }
    update(dirty_);
    dirty_ = QRect();
}

void DrawingSurfaceWidget::SetPointer(PointerShape shape)
{
    pointer_ = shape;
    if (shape == PointerShape::Default)
        unsetCursor();
    else
        setCursor(CursorFor(shape));
}

void DrawingSurfaceWidget::Move(float left, float top)
{
    left_ = left;
    top_ = top;
    QWidget::move(int(std::lround(left)), int(std::lround(top)));
}

void DrawingSurfaceWidget::Move(float left, float top, float width, float height)
{
    surfaceWidth_ = std::max(0.0f, width);
    surfaceHeight_ = std::max(0.0f, height);
    ResizeBitmap(PixelsOf(width), PixelsOf(height));
    Move(left, top);
}

void DrawingSurfaceWidget::ResizeBitmap(int width, int height)
{
    bitmap_.Resize(QSize(width, height));
    QWidget::resize(width, height);
}

void DrawingSurfaceWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    if (bitmap_.IsBlank()) {
        painter.fillRect(area, Qt::white);
        return;
    }
    const QRect inside = area & QRect(QPoint(0, 0), bitmap_.Size());
    if (const QImage* holding = inside.isEmpty() ? nullptr : bitmap_.Holding(inside)) {
        painter.drawImage(inside.topLeft(), *holding, inside); // the picture at its own size, as it is
    } else if (!inside.isEmpty()) {
        if (exposed_.width() < inside.width() || exposed_.height() < inside.height())
            exposed_ = QImage(inside.size().expandedTo(exposed_.size()), QImage::Format_RGB32);
        if (exposed_.isNull()) {
            painter.fillRect(area, Qt::white); // no memory for even the screen's part
            return;
        }
        // A part the helper has not drawn yet shows stretched from the natural size for
        // the moment, and is drawn as soon as the paint is over: a paint never waits.
        if (!bitmap_.ReadShown(inside, exposed_))
            AwaitParts(inside);
        painter.drawImage(inside.topLeft(), exposed_, QRect(QPoint(0, 0), inside.size()));
    }
    // Outside the bitmap (never, unless the widget is laid out larger): background.
    const QRegion beyond = QRegion(area) - QRegion(inside);
    for (const QRect& r : beyond)
        painter.fillRect(r, Qt::white);
}

void DrawingSurfaceWidget::SetDropReader(std::function<PicturePtr(const QMimeData&)> reader)
{
    dropReader_ = std::move(reader);
    setAcceptDrops(bool(dropReader_));
}

namespace {
// Whether a drag's data can be a picture, judged without reading it: picture data, or a
// file that can hold one. A folder, a FIFO, a device, an empty file or one that is gone
// cannot, and neither can a name on another computer.
bool MayHoldPicture(const QMimeData* data)
{
    if (!data)
        return false;
    if (data->hasImage())
        return true;
    const QStringList formats = data->formats();
    if (std::any_of(formats.cbegin(), formats.cend(),
                    [](const QString& type) { return type.startsWith(QLatin1String("image/")); }))
        return true;
    // The reader takes the first local file, so that is the one that counts.
    const QList<QUrl> urls = data->urls();
    const auto file = std::find_if(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
    if (file == urls.cend())
        return false;
    struct stat status {};
    return ::stat(QFile::encodeName(file->toLocalFile()).constData(), &status) == 0 && S_ISREG(status.st_mode)
           && status.st_size > 0;
}

// A drop is only ever taken as a copy: the other program keeps its file whatever the
// user then answers, and a source that deletes after a move must not be told to.
void TakeAsCopy(QDropEvent* event)
{
    if (event->possibleActions().testFlag(Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
} // namespace

void DrawingSurfaceWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (MayHoldPicture(event->mimeData()))
        TakeAsCopy(event);
    else
        event->ignore();
}

void DrawingSurfaceWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (MayHoldPicture(event->mimeData()))
        TakeAsCopy(event);
    else
        event->ignore();
}

void DrawingSurfaceWidget::dropEvent(QDropEvent* event)
{
    if (!dropReader_ || !event->mimeData() || !event->possibleActions().testFlag(Qt::CopyAction)) {
        event->ignore();
        return;
    }
    // Read while the drop lasts, the only time the data is there; what becomes of it is
    // the program's to decide once the other program has been let go.
    try {
        const PicturePtr picture = dropReader_(*event->mimeData());
        TakeAsCopy(event);
        emit PictureDropped(picture, {});
    } catch (const Failure& failure) {
        // Nothing was taken: the other program hears so, and the user hears why.
        event->ignore();
        emit PictureDropped(nullptr, QString::fromStdString(failure.what()));
    }
}

void DrawingSurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit MouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), float(p.x()), float(p.y()));
}

void DrawingSurfaceWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit MouseMove(ButtonsCode(event->buttons()), ShiftCode(event->modifiers()), float(p.x()), float(p.y()));
}

void DrawingSurfaceWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit MouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), float(p.x()), float(p.y()));
}

} // namespace platform::qt
