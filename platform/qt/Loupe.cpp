#include "platform/qt/Loupe.h"

#include "platform/qt/DrawingSurfaceWidget.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform::qt {

namespace {
constexpr int kFrameMilliseconds = 16;
constexpr int kBorder = 1;

// The pixel a press at this position takes: the nearest, halves to the even neighbour.
int PressPixel(float position) { return int(std::nearbyint(position)); }
} // namespace

Loupe::Loupe(const DrawingSurfaceWidget& surface, QWidget* window)
    : QWidget(window), surface_(surface), pixels_(kPixelsAcross, kPixelsAcross, QImage::Format_RGB32),
      magnified_(kSide, kSide, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("Loupe"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kSide + 2 * kBorder, kSide + 2 * kBorder);
    hide();
}

void Loupe::Follow(float x, float y)
{
    centre_ = QPoint(PressPixel(x), PressPixel(y));
    pointer_ = QPointF(x, y);
    following_ = moved_ = true;
    if (!frame_.isActive())
        frame_.start(kFrameMilliseconds, Qt::PreciseTimer, this);
}

void Loupe::Away()
{
    following_ = false;
    frame_.stop();
    hide();
}

void Loupe::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != frame_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Repainted every frame while it follows: the band under it changes with each move.
    if (!following_) {
        frame_.stop();
        return;
    }
    if (moved_)
        Place();
    moved_ = false;
    if (isHidden())
        show();
    raise();
    update();
}

void Loupe::Place()
{
    const QWidget* window = parentWidget();
    const QPoint pointer = window->mapFromGlobal(surface_.mapToGlobal(pointer_.toPoint()));
    // Below and to the right of the pointer where there is room, otherwise the other
    // side: never over the pointer, never outside the window.
    int x = pointer.x() + kGap, y = pointer.y() + kGap;
    if (x + width() > window->width())
        x = pointer.x() - kGap - width();
    if (y + height() > window->height())
        y = pointer.y() - kGap - height();
    move(std::max(0, x), std::max(0, y));
}

void Loupe::paintEvent(QPaintEvent* /*event*/)
{
    const QRect around(centre_.x() - kPixelsAcross / 2, centre_.y() - kPixelsAcross / 2, kPixelsAcross, kPixelsAcross);
    // Outside the surface is the viewport's grey, as on the screen.
    pixels_.fill(palette().color(QPalette::Button));
    surface_.Pixels().Read(around, pixels_,
                           (around & QRect(QPoint(0, 0), surface_.Pixels().Size())).topLeft() - around.topLeft());
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inside = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    // Each pixel a square, magnified by hand: the painter's scaled drawing of the same
    // image costs more than the band's move itself.
    for (int y = 0; y < kPixelsAcross; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(pixels_.constScanLine(y));
        auto* first = reinterpret_cast<QRgb*>(magnified_.scanLine(y * kMagnification));
        for (int x = 0; x < kPixelsAcross; ++x)
            std::fill_n(first + std::ptrdiff_t(x) * kMagnification, kMagnification, from[x]);
        for (int row = 1; row < kMagnification; ++row)
            std::copy_n(first, kSide, reinterpret_cast<QRgb*>(magnified_.scanLine(y * kMagnification + row)));
    }
    painter.drawImage(inside.topLeft(), magnified_);
    // The crosshair: the pixel a press takes, outlined in black and white so it shows on
    // any picture, and hairlines to the edges.
    const int middle = kPixelsAcross / 2 * kMagnification + kBorder;
    const QRect pixel(middle, middle, kMagnification, kMagnification);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(pixel.adjusted(-2, -2, 1, 1));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(pixel.adjusted(-1, -1, 0, 0));
    const int c = middle + kMagnification / 2;
    painter.setPen(QPen(QColor(255, 0, 0, 160), 1));
    painter.drawLine(kBorder, c, pixel.left() - 3, c);
    painter.drawLine(pixel.right() + 3, c, inside.right(), c);
    painter.drawLine(c, kBorder, c, pixel.top() - 3);
    painter.drawLine(c, pixel.bottom() + 3, c, inside.bottom());
}

} // namespace platform::qt
