/*
 * Paints the toolbar's tool icons in a 32 by 32 design and the program and About icons in 64 by
 * 64, and wraps each painting function in VectorIcon, which scales it to whatever size is asked.
 * PaintToolIcon sets an ink stroke before its switch; each case draws its picture and changes pen
 * or brush where it needs another.
 */
#include "shell/ToolIcons.h"

#include "shell/VectorIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace shell {

namespace {

const QColor Ink(30, 30, 30);
const QColor Accent(0, 90, 200);

// Round ends and corners; the width is in design units.
QPen Stroke(const QColor& colour, qreal width = 2)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void PaintToolIcon(QPainter& p, ToolIcon which)
{
    p.setPen(Stroke(Ink));
    switch (which) {
    case ToolIcon::ConstructionLine:
        p.setPen(QPen(Ink, 2, Qt::DashLine));
        p.drawLine(QPointF(6, 26), QPointF(26, 6));
        p.setPen(Stroke(Accent));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(5, 27), 2.5, 2.5);
        p.drawEllipse(QPointF(27, 5), 2.5, 2.5);
        break;
    case ToolIcon::Angle:
        p.drawLine(QPointF(4, 28), QPointF(29, 28));
        p.drawLine(QPointF(4, 28), QPointF(22, 5));
        p.setPen(Stroke(Accent));
        // Angles are in sixteenths of a degree. The rect centres the arc on the vertex (4, 28)
        // with radius 12, and it sweeps 52 degrees up from the base, about the slope of the second
        // arm: atan(23 / 18) is near 52.
        p.drawArc(QRectF(-8, 16, 24, 24), 0, 52 * 16);
        break;
    case ToolIcon::Scale: { // a ruler with its ticks
        p.setBrush(QColor(250, 220, 120));
        p.drawRect(QRectF(2, 10, 28, 12));
        for (int i = 0; i < 7; ++i) {
            const qreal x = 5 + 4 * i;
            // Seven ticks at x = 5 to 29, with even ones reaching 17 and odd ones 14.
            p.drawLine(QPointF(x, 10), QPointF(x, i % 2 == 0 ? 17 : 14));
        }
        break;
    }
    case ToolIcon::Distance: // a double arrow between two stops
        p.drawLine(QPointF(5, 16), QPointF(27, 16));
        p.drawPolyline(QPolygonF{{10, 11}, {5, 16}, {10, 21}});
        p.drawPolyline(QPolygonF{{22, 11}, {27, 16}, {22, 21}});
        p.setPen(Stroke(Accent));
        p.drawLine(QPointF(3, 6), QPointF(3, 26));
        p.drawLine(QPointF(29, 6), QPointF(29, 26));
        break;
    case ToolIcon::RunningLength: { // a curve traced through its points
        QPainterPath curve(QPointF(3, 26));
        curve.cubicTo(10, 2, 18, 30, 29, 6);
        p.drawPath(curve);
        p.setPen(Stroke(Accent));
        p.setBrush(Qt::white);
        // The end dots sit on the curve's ends; the middle two lie near its points at one and two
        // thirds, about (10.4, 15.5) and (18.9, 16.5).
        for (const QPointF& v : {QPointF(3, 26), QPointF(11, 15.5), QPointF(20, 17), QPointF(29, 6)})
            p.drawEllipse(v, 2, 2);
        break;
    }
    case ToolIcon::Area:
    case ToolIcon::HydraulicRadius: {
        const QPolygonF outline{{4, 24}, {9, 6}, {22, 4}, {29, 16}, {20, 28}};
        // Same outline for both; the hydraulic radius gets a paler fill so its R stands out.
        p.setBrush(QColor(0, 90, 200, which == ToolIcon::Area ? 110 : 40));
        p.drawPolygon(outline);
        if (which == ToolIcon::HydraulicRadius) {
            // An "R" for radius, stroked rather than set in a font: the first text drawn
            // costs a font engine, for one letter.
            QPainterPath r(QPointF(12.5, 22.5));
            r.lineTo(12.5, 9.5);
            r.lineTo(17, 9.5);
            r.cubicTo(21.5, 9.5, 21.5, 16, 17, 16);
            r.lineTo(12.5, 16);
            r.moveTo(16, 16);
            r.lineTo(20, 22.5);
            // Without this the outline's brush would fill the R's open path.
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(Accent, 2.2));
            p.drawPath(r);
        }
        break;
    }
    case ToolIcon::Colour: { // a palette of four colours
        const QColor colours[] = {QColor(220, 40, 40), QColor(40, 170, 60), QColor(40, 80, 220), QColor(240, 200, 30)};
        const QPointF centres[] = {{10.5, 10.5}, {21.5, 10.5}, {10.5, 21.5}, {21.5, 21.5}};
        p.setPen(QPen(Ink, 1));
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            p.drawEllipse(centres[i], 6, 6);
        }
        break;
    }
    }
}

} // namespace

QIcon MakeToolIcon(ToolIcon which)
{
    // which is captured by value, so the engine can repaint at any later size.
    return VectorIcon([which](QPainter& p) { PaintToolIcon(p, which); }, 32);
}

void PaintProgramIcon(QPainter& p)
{
    // A blue tile with a protractor, a ruler along its base and a measured line in red.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 70, 160));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

    p.setBrush(QColor(250, 250, 245));
    p.drawRect(QRectF(8, 44, 48, 10)); // the ruler
    p.setPen(QPen(QColor(20, 70, 160), 1.5, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i <= 8; ++i) {
        const qreal x = 10 + 5.5 * i;
        p.drawLine(QPointF(x, 44), QPointF(x, i % 2 == 0 ? 50 : 47.5));
    }

    QPainterPath protractor; // a half disc standing on the ruler
    protractor.moveTo(12, 40);
    // The half disc's centre is (32, 40) with radius 20, its base 4 above the ruler's top at 44;
    // the arm, drawn from that centre to (46, 20), is about 24 long and reaches past the rim.
    protractor.arcTo(QRectF(12, 20, 40, 40), 180, -180);
    protractor.closeSubpath();
    p.setPen(QPen(QColor(250, 250, 245), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(protractor);

    p.setPen(QPen(QColor(235, 60, 50), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 40), QPointF(46, 20)); // the arm, at an angle
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 60, 50));
    p.drawEllipse(QPointF(32, 40), 3.5, 3.5);
}

QIcon MakeProgramIcon() { return VectorIcon(PaintProgramIcon, ProgramIconDesignSize); }

QIcon MakeAboutIcon()
{
    return VectorIcon(
        [](QPainter& p) {
            // An "i" in a blue disc, stroked like the "R" of the tools.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 70, 160));
            p.drawEllipse(QRectF(4, 4, 56, 56));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(32, 19), 4.5, 4.5);
            // Flat caps end the bar exactly at 28 and 49, leaving a gap below the dot, which ends
            // at 23.5.
            p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(32, 28), QPointF(32, 49));
        },
        64);
}

} // namespace shell
