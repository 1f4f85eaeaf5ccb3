#include "shell/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace shell {

QIcon MakeToolIcon(ToolIcon which)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen ink(QColor(30, 30, 30), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPen accent(QColor(0, 90, 200), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ink);

    switch (which) {
    case ToolIcon::ConstructionLine:
        p.setPen(QPen(QColor(30, 30, 30), 2, Qt::DashLine));
        p.drawLine(4, 28, 28, 4);
        p.setPen(accent);
        p.drawEllipse(QPointF(4, 28), 2, 2);
        p.drawEllipse(QPointF(28, 4), 2, 2);
        break;
    case ToolIcon::Angle:
        p.drawLine(4, 28, 28, 28);
        p.drawLine(4, 28, 24, 6);
        p.setPen(accent);
        p.drawArc(QRectF(-6, 18, 20, 20), 0, 48 * 16);
        break;
    case ToolIcon::Scale:
        p.drawRect(2, 10, 28, 12);
        for (int x = 5; x < 30; x += 4)
            p.drawLine(x, 10, x, x % 8 == 1 ? 17 : 14);
        break;
    case ToolIcon::Distance:
        p.drawLine(4, 16, 28, 16);
        p.drawLine(4, 16, 9, 11);
        p.drawLine(4, 16, 9, 21);
        p.drawLine(28, 16, 23, 11);
        p.drawLine(28, 16, 23, 21);
        p.setPen(accent);
        p.drawLine(4, 6, 4, 26);
        p.drawLine(28, 6, 28, 26);
        break;
    case ToolIcon::RunningLength: {
        QPainterPath curve(QPointF(3, 26));
        curve.cubicTo(10, 2, 18, 30, 29, 6);
        p.drawPath(curve);
        p.setPen(accent);
        for (const QPointF& v : {QPointF(3, 26), QPointF(11, 15), QPointF(20, 17), QPointF(29, 6)})
            p.drawEllipse(v, 1.5, 1.5);
        break;
    }
    case ToolIcon::Area:
    case ToolIcon::HydraulicRadius: {
        const QPolygonF outline{{4, 24}, {9, 6}, {22, 4}, {29, 16}, {20, 28}};
        p.setBrush(QColor(0, 90, 200, which == ToolIcon::Area ? 90 : 40));
        p.drawPolygon(outline);
        if (which == ToolIcon::HydraulicRadius) {
            // An "R" for radius, stroked rather than set in a font: the first text drawn
            // costs a font engine at start-up, for one letter.
            QPainterPath r(QPointF(12.5, 22.5));
            r.lineTo(12.5, 9.5);
            r.lineTo(17, 9.5);
            r.cubicTo(21.5, 9.5, 21.5, 16, 17, 16);
            r.lineTo(12.5, 16);
            r.moveTo(16, 16);
            r.lineTo(20, 22.5);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0, 90, 200), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(r);
        }
        break;
    }
    case ToolIcon::Colour: {
        const QColor colours[] = {QColor(220, 40, 40), QColor(40, 170, 60), QColor(40, 80, 220), QColor(240, 200, 30)};
        const QPointF centres[] = {{11, 11}, {21, 11}, {11, 21}, {21, 21}};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            p.drawEllipse(centres[i], 6, 6);
        }
        break;
    }
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace shell
