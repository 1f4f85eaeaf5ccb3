#include "shell/ApplicationStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>

#include <algorithm>

namespace {

// The "more items" chevron of a menu bar or tool bar too narrow for its items.
class ChevronIconEngine : public QIconEngine {
public:
    explicit ChevronIconEngine(bool vertical) : vertical_(vertical) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal s = std::min(rect.width(), rect.height());
        QPainterPath path;
        for (const qreal offset : {0.0, s * 0.3}) { // two chevrons pointing to the hidden items
            path.moveTo(offset + s * 0.25, s * 0.25);
            path.lineTo(offset + s * 0.45, s * 0.5);
            path.lineTo(offset + s * 0.25, s * 0.75);
        }
        painter->save();
        painter->translate(rect.topLeft());
        if (vertical_) { // pointing down
            painter->translate(s, 0);
            painter->rotate(90);
        }
        painter->setRenderHint(QPainter::Antialiasing);
        const QColor ink = mode == QIcon::Disabled ? QColor(150, 150, 150) : QColor(40, 40, 40);
        painter->setPen(QPen(ink, std::max<qreal>(1.0, s / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(path);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new ChevronIconEngine(vertical_); }

private:
    bool vertical_;
};

// The application's style, but with the menu bar's extension chevron drawn here. The
// stock chevron is an image file, and naming an image file makes Qt load every image
// format plugin to find out which one reads it: a few milliseconds at every start, paid
// for a button that shows only when the window is too narrow for its menus.
class ApplicationStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new ChevronIconEngine(which == SP_ToolBarVerticalExtensionButton));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

namespace shell {

void PrepareApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Tessamark"));
    // The main window's close ends the program itself; a closed splash must not.
    QApplication::setQuitOnLastWindowClosed(false);
    // Over the style the application chose (the desktop's, or the user's -style or
    // QT_STYLE_OVERRIDE), not over a default of its own. The application owns it.
    app.setStyle(new ApplicationStyle(QApplication::style()->name()));
}

} // namespace shell
