/*
 * Draws each of the nine logo frames from vectors in a 200 by 133 design box. PaintLogoFrame
 * paints the ruler first, then the caliper and the protractor above it, with each moved on by the
 * frame index. LogoFrame keeps its index and, on every paint, stretches the design box to its own
 * size before calling PaintLogoFrame.
 */
#include "shell/LogoFrame.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace shell {

namespace {

const QColor Ink(30, 30, 30);
const QColor Blue(20, 70, 160);
const QColor Red(220, 50, 40);

void PaintRuler(QPainter& p)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(250, 220, 120));
    p.drawRect(QRectF(6, 108, 188, 20));
    // 37 ticks 5 units apart, at x = 10 to 190: every tenth is 10 long, every fifth 7, the rest 4.
    for (int i = 0; i <= 36; ++i) {
        const qreal x = 10 + 5 * i;
        const qreal length = i % 10 == 0 ? 10 : i % 5 == 0 ? 7 : 4;
        p.drawLine(QPointF(x, 108), QPointF(x, 108 + length));
    }
}

void PaintProtractor(QPainter& p, int index)
{
    const QPointF centre(62, 106);
    const qreal radius = 54;
    QPainterPath half;
    half.moveTo(centre.x() - radius, centre.y());
    half.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 180, -180);
    half.closeSubpath();
    p.setPen(QPen(Blue, 2));
    p.setBrush(QColor(200, 225, 250, 170));
    p.drawPath(half);

    p.setPen(QPen(Blue, 1.2));
    // Ticks every 10 degrees from 10 to 170; multiples of 30 start 12 units inside the rim, the
    // rest 7. The sine is negated because y grows downward.
    for (int degrees = 10; degrees < 180; degrees += 10) {
        const double a = degrees * std::numbers::pi / 180;
        const qreal inner = degrees % 30 == 0 ? radius - 12 : radius - 7;
        p.drawLine(centre + QPointF(inner * std::cos(a), -inner * std::sin(a)),
                   centre + QPointF(radius * std::cos(a), -radius * std::sin(a)));
    }

    // The arm turns by 20 degrees a frame, sweeping the scale in nine steps.
    const double a = (10 + 20 * index) * std::numbers::pi / 180;
    // Index 0 gives 10 degrees and index 8 gives 170, so the arm lands on a tick in every frame;
    // it stops 3 units short of the rim.
    p.setPen(QPen(Red, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF((radius - 3) * std::cos(a), -(radius - 3) * std::sin(a)));
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawEllipse(centre, 4.5, 4.5);
}

void PaintCaliper(QPainter& p, int index)
{
    // An upright beam with a fixed jaw at its foot and a sliding jaw that rises a step a frame.
    const qreal beamX = 178;
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(210, 210, 215));
    p.drawRect(QRectF(beamX, 12, 10, 92));
    for (int i = 0; i < 9; ++i)
        p.drawLine(QPointF(beamX, 20 + 10 * i), QPointF(beamX + 4, 20 + 10 * i));

    p.setBrush(QColor(150, 155, 165));
    p.drawPolygon(QPolygonF{{beamX + 10, 96}, {beamX + 10, 104}, {132, 104}, {132, 100}});
    // Index 0 puts the jaw at 92, so its lower edge at 96 meets the fixed jaw's top; index 8
    // raises it to 28.
    const qreal jaw = 92 - 8 * index;
    p.drawPolygon(QPolygonF{{beamX + 12, jaw - 6}, {beamX + 12, jaw + 4}, {132, jaw + 4}, {132, jaw}});
    p.drawRect(QRectF(beamX - 2, jaw - 8, 14, 14)); // the slider

    p.setPen(QPen(Red, 1.5, Qt::DashLine)); // what it measures
    p.drawLine(QPointF(138, jaw + 4), QPointF(138, 100));
}

} // namespace

void PaintLogoFrame(QPainter& p, int index)
{
    p.setRenderHint(QPainter::Antialiasing);
    PaintRuler(p);
    PaintCaliper(p, index);
    PaintProtractor(p, index);
}

LogoFrame::LogoFrame(int index, QWidget* parent) : QWidget(parent), index_(index)
{
    setObjectName(QStringLiteral("Image1(%1)").arg(index));
    // Clicks pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LogoFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Width and height scale separately, so the drawing stretches rather than keeping its
    // proportions.
    painter.scale(width() / double(LogoDesignWidth), height() / double(LogoDesignHeight));
    PaintLogoFrame(painter, index_);
}

} // namespace shell
