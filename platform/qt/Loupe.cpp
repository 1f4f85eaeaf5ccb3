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
      magnified_(kSide + 2 * kBorder, kSide + 2 * kBorder, QImage::Format_RGB32)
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

namespace {

// A ring one pixel wide along the inside of square.
void Ring(QImage& image, QRect square, QRgb colour)
{
    auto* top = reinterpret_cast<QRgb*>(image.scanLine(square.top()));
    auto* bottom = reinterpret_cast<QRgb*>(image.scanLine(square.bottom()));
    std::fill(top + square.left(), top + square.right() + 1, colour);
    std::fill(bottom + square.left(), bottom + square.right() + 1, colour);
    for (int y = square.top() + 1; y < square.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        row[square.left()] = row[square.right()] = colour;
    }
}

// Red at 160 of 255 over the pixel: the hairlines let the picture show through.
QRgb Hairline(QRgb under)
{
    constexpr int kOver = 160, kUnder = 255 - kOver;
    const auto blend = [](int over, int channel) { return (over * kOver + channel * kUnder + 127) / 255; };
    return qRgb(blend(255, qRed(under)), blend(0, qGreen(under)), blend(0, qBlue(under)));
}

} // namespace

void Loupe::paintEvent(QPaintEvent* /*event*/)
{
    const QRect around(centre_.x() - kPixelsAcross / 2, centre_.y() - kPixelsAcross / 2, kPixelsAcross, kPixelsAcross);
    // Outside the surface is the viewport's grey, as on the screen.
    pixels_.fill(palette().color(QPalette::Button));
    surface_.Pixels().Read(around, pixels_,
                           (around & QRect(QPoint(0, 0), surface_.Pixels().Size())).topLeft() - around.topLeft());
    // The whole frame is made by hand and drawn in one go: the painter's scaled drawing
    // and its pens cost more than the band's move itself.
    for (int y = 0; y < kPixelsAcross; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(pixels_.constScanLine(y));
        auto* first = reinterpret_cast<QRgb*>(magnified_.scanLine(kBorder + y * kMagnification)) + kBorder;
        for (int x = 0; x < kPixelsAcross; ++x)
            std::fill_n(first + std::ptrdiff_t(x) * kMagnification, kMagnification, from[x]);
        for (int row = 1; row < kMagnification; ++row)
            std::copy_n(first, kSide,
                        reinterpret_cast<QRgb*>(magnified_.scanLine(kBorder + y * kMagnification + row)) + kBorder);
    }
    Ring(magnified_, magnified_.rect(), qRgb(0, 0, 0));
    // The crosshair: the pixel a press takes, outlined in black and white so it shows on
    // any picture, and hairlines to the edges.
    const int middle = kPixelsAcross / 2 * kMagnification + kBorder;
    const QRect pixel(middle, middle, kMagnification, kMagnification);
    Ring(magnified_, pixel.adjusted(-2, -2, 2, 2), qRgb(255, 255, 255));
    Ring(magnified_, pixel.adjusted(-1, -1, 1, 1), qRgb(0, 0, 0));
    const int c = middle + kMagnification / 2;
    const int last = kSide + kBorder - 1;
    auto* across = reinterpret_cast<QRgb*>(magnified_.scanLine(c));
    for (int i = kBorder; i <= last; ++i) {
        if (i >= pixel.left() - 2 && i <= pixel.right() + 2)
            continue;
        across[i] = Hairline(across[i]);
        auto* row = reinterpret_cast<QRgb*>(magnified_.scanLine(i));
        row[c] = Hairline(row[c]);
    }
    QPainter(this).drawImage(0, 0, magnified_);
}

} // namespace platform::qt
