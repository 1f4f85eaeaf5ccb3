/*
 * Builds the frameless splash window, centred on the primary screen's available area, and closes
 * it on any key that types text, on Escape, Return or Enter, or on a mouse release over its frame.
 * paintEvent records the first drawing so that Painted() can tell a caller the splash has really
 * appeared.
 */
#include "shell/frmSplash.h"

#include "shell/AboutFrame.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Closing also deletes the widget, so whoever holds its pointer must stop using it once it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(shell::AboutWidth, shell::AboutHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    frame1_ = shell::MakeAboutFrame(this);
    // Releases land on the frame child, not on this window, so they are caught through this
    // filter.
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
    // Any key that yields text closes, as do the three named keys; keys with no text, such as a
    // lone Shift or an arrow, go on to the base handler.
    if (!event->text().isEmpty() || event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter)
        close();
    else
        QWidget::keyPressEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frame1_ && event->type() == QEvent::MouseButtonRelease)
        close();
    // The release is still passed on, because the base filter lets the event continue to the
    // frame.
    return QWidget::eventFilter(watched, event);
}
