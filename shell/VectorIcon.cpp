/*
 * Turns a drawing function into a QIcon whose engine paints it afresh at each requested size,
 * scaling the design square to fit and centring it; disabled icons are greyed through the
 * application's style.
 */
#include "shell/VectorIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace shell {

namespace {

class VectorIconEngine final : public QIconEngine {
public:
    VectorIconEngine(std::function<void(QPainter&)> draw, qreal designSize)
        : draw_(std::move(draw)), designSize_(designSize)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Drawn at device pixels: a 16 by 16 rect on a ratio 2 screen gets a 32 by 32 pixmap
        // marked ratio 2, so it still covers 16 logical pixels; no device counts as ratio 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            const qreal side = std::min(size.width(), size.height());
            // A non-square request is centred: for 48 by 32 the side is 32 and the drawing moves 8
            // to the right.
            painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
            painter.scale(side / designSize_, side / designSize_);
            draw_(painter);
        }
        // The painter's block has ended, so the pixmap is finished before the style reads it or it
        // is returned.
        if (mode == QIcon::Disabled) { // greyed as the style greys any icon
            QStyleOption option;
            option.palette = QApplication::palette();
            return QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
        }
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // What a window manager is offered for the title bar and the task switcher.
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QIconEngine* clone() const override { return new VectorIconEngine(draw_, designSize_); }
    QString key() const override { return QStringLiteral("TessamarkVectorIcon"); }

private:
    std::function<void(QPainter&)> draw_;
    qreal designSize_;
};

} // namespace

QIcon VectorIcon(std::function<void(QPainter&)> draw, qreal designSize)
{
    return QIcon(new VectorIconEngine(std::move(draw), designSize));
}

} // namespace shell
