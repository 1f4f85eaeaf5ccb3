#include "shell/frmSplash.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

namespace {

QLabel* FrameLabel(QFrame* frame, const QString& text, QRect twips, double points, bool italic, QColor colour,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, frame);
    // Twips to pixels at 15 twips a pixel.
    label->setGeometry(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    font.setItalic(italic);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(alignment);
    return label;
}

} // namespace

void FillAboutFrame(QFrame* frame)
{
    FrameLabel(frame, QStringLiteral("The Tessamark team"), {200, 200, 2640, 375}, 13.5, true, Qt::black);
    FrameLabel(frame, QStringLiteral("Measurements from pictures"), {195, 585, 4215, 255}, 9, false, Qt::black);
    FrameLabel(frame, QStringLiteral("Free software: GNU GPL 2 or later"), {195, 840, 4215, 255}, 9, false, Qt::black);
    auto* name = FrameLabel(frame, QStringLiteral("Tessamark"), {120, 1560, 4212, 612}, 28.5, true, QColor(0, 0, 128),
                            Qt::AlignCenter);
    name->setObjectName(QStringLiteral("Label2"));
    auto* platform = FrameLabel(frame, QStringLiteral("Windows 95-Vista"), {2220, 2310, 2040, 285}, 12, false,
                                QColor(128, 0, 128), Qt::AlignRight | Qt::AlignVCenter);
    platform->setObjectName(QStringLiteral("lblPlatform"));
    auto* version = FrameLabel(frame, QStringLiteral("Version 2.1"), {3132, 2640, 1020, 216}, 9.75, true,
                               QColor(128, 0, 128), Qt::AlignRight | Qt::AlignVCenter);
    version->setObjectName(QStringLiteral("lblVersion"));
}

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(308, 207); // 4620 x 3105 twips
    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(6, 0, 295, 201);
    frame1_->setFrameShape(QFrame::StyledPanel);
    FillAboutFrame(frame1_);
    frame1_->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

void frmSplash::paintEvent(QPaintEvent* event)
{
    painted_ = true;
    QWidget::paintEvent(event);
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty() || event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter)
        close();
    else
        QWidget::keyPressEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frame1_ && event->type() == QEvent::MouseButtonRelease)
        close();
    return QWidget::eventFilter(watched, event);
}
