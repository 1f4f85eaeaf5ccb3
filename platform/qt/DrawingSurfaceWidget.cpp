#include "platform/qt/DrawingSurfaceWidget.h"

#include "platform/Failure.h"
#include "platform/qt/ControlAdapters.h"
#include "platform/qt/LineRaster.h"
#include "platform/qt/ModalWait.h"
#include "platform/qt/PixelScale.h"
#include "platform/qt/QtPicture.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cstdint>
#include <cmath>

#ifdef __linux__
#include <sys/mman.h>
#endif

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
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// A screen frame: lines drawn within one frame are repainted together.
constexpr int kFrameMilliseconds = 15;

int PixelsOf(float size) { return std::max(0, int(std::lround(size))); }

// A new surface is mostly the cost of its first touch: one page fault every 4 KiB.
// Huge pages take a zoom to 400% of a 12-megapixel picture from about 260 ms to about
// 130 ms here (the zoom benchmark shows it).
void AdviseHugePages(QImage& image)
{
#ifdef __linux__
    constexpr std::uintptr_t kHugePage = 2u << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(image.bits());
    const auto end = begin + std::uintptr_t(image.sizeInBytes());
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = end & ~(kHugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)image;
#endif
}

} // namespace

DrawingSurfaceWidget::DrawingSurfaceWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel comes from the bitmap
    setMouseTracking(true);                // the band follows the pointer without a button held
}

void DrawingSurfaceWidget::Clear()
{
    blank_ = true; // filled when something next needs the pixels
    update();
}

void DrawingSurfaceWidget::Materialize() const
{
    if (blank_) {
        image_.fill(Qt::white);
        blank_ = false;
    }
}

const QImage& DrawingSurfaceWidget::Bitmap() const
{
    Materialize();
    return image_;
}

void DrawingSurfaceWidget::PaintPicture(const Picture& picture)
{
    PaintPicture(picture, picture.Width(), picture.Height());
}

void DrawingSurfaceWidget::PaintPicture(const Picture& picture, int width, int height)
{
    const QtPicture& source = AsQtPicture(picture);
    if (width <= 0 || height <= 0)
        throw Failure("no picture to paint");
    const BusyCursor busy; // a large zoom, or a metafile drawn afresh
    const auto* bitmap = dynamic_cast<const BitmapPicture*>(&source);
    if (bitmap && CanScaleNearest(bitmap->Image()) && width >= image_.width() && height >= image_.height()) {
        // An opaque bitmap over the whole surface: what was there does not matter.
        ScaleNearest(image_, bitmap->Image(), QSize(width, height));
        blank_ = false;
    } else {
        Materialize();
        QPainter painter(&image_);
        source.Draw(painter, QRect(0, 0, width, height));
    }
    update();
}

PicturePtr DrawingSurfaceWidget::Image() const
{
    return std::make_shared<BitmapPicture>(Bitmap());
}

void DrawingSurfaceWidget::SetDrawWidth(int pixels)
{
    width_ = std::clamp(pixels, 1, 8);
}

void DrawingSurfaceWidget::Line(int x1, int y1, int x2, int y2, Colour colour)
{
    Materialize();
    const RasterOp op = mode_ == DrawMode::Invert ? RasterOp::Invert : RasterOp::Copy;
    const QRect changed = RasterLine(image_, {x1, y1}, {x2, y2}, width_, op, qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    if (!changed.isEmpty())
        RequestRepaint(changed); // only what the line touched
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
    if (image_.width() != width || image_.height() != height) {
        const BusyCursor busy;
        // A blank surface has nothing to keep: give its memory back before taking the
        // new, so that a zoom never holds two surfaces at once.
        QImage previous = blank_ ? QImage() : std::move(image_);
        image_ = QImage();
        QImage resized(width, height, QImage::Format_RGB32);
        if (resized.isNull() && width > 0 && height > 0) {
            image_ = std::move(previous);
            throw Failure("not enough memory for the drawing surface");
        }
        AdviseHugePages(resized);
        image_ = std::move(resized);
        if (previous.isNull()) {
            blank_ = true;
        } else {
            image_.fill(Qt::white);
            QPainter painter(&image_);
            painter.drawImage(0, 0, previous);
        }
    }
    QWidget::resize(width, height);
}

void DrawingSurfaceWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    if (blank_) {
        // All background: shown without filling (and so first touching) the bitmap,
        // which a new window's surface would otherwise pay on its first paint.
        painter.fillRect(area, Qt::white);
        return;
    }
    painter.drawImage(area.topLeft(), image_, area);
    // Outside the bitmap (never, unless the widget is laid out larger): background.
    const QRegion beyond = QRegion(area) - QRegion(image_.rect());
    for (const QRect& r : beyond)
        painter.fillRect(r, Qt::white);
}

void DrawingSurfaceWidget::SetDropReader(std::function<PicturePtr(const QMimeData&)> reader)
{
    dropReader_ = std::move(reader);
    setAcceptDrops(bool(dropReader_));
}

namespace {
bool MayHoldPicture(const QMimeData* data)
{
    if (!data)
        return false;
    if (data->hasUrls() || data->hasImage())
        return true;
    const QStringList formats = data->formats();
    return std::any_of(formats.cbegin(), formats.cend(),
                       [](const QString& type) { return type.startsWith(QLatin1String("image/")); });
}
} // namespace

void DrawingSurfaceWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (MayHoldPicture(event->mimeData()))
        event->acceptProposedAction();
}

void DrawingSurfaceWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (MayHoldPicture(event->mimeData()))
        event->acceptProposedAction();
}

void DrawingSurfaceWidget::dropEvent(QDropEvent* event)
{
    if (!dropReader_ || !event->mimeData())
        return;
    PicturePtr picture;
    try {
        picture = dropReader_(*event->mimeData());
    } catch (const Failure&) {
        return; // not a picture: the drop is refused and the other program told so
    }
    event->acceptProposedAction();
    emit PictureDropped(picture);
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
