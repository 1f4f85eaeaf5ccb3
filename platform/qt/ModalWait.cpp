#include "platform/qt/ModalWait.h"

#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>

#include <xcb/xcb.h>

namespace platform::qt {

namespace {

bool HasScreens() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

BusyCursor::BusyCursor()
{
    if (!HasScreens())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    set_ = true;
    // Requests to the X server wait in a buffer until the event loop runs again, which
    // the work about to start keeps from happening: without this the hourglass would
    // arrive together with its removal.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
        xcb_flush(x11->connection());
}

BusyCursor::~BusyCursor()
{
    if (set_)
        QGuiApplication::restoreOverrideCursor();
}

ModalWait::ModalWait()
{
    if (auto* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

ModalWait::~ModalWait() = default; // a destroyed filter leaves the application's list by itself

void ModalWait::Once(const QDeadlineTimer& deadline)
{
    if (deadline.hasExpired() || !QCoreApplication::instance())
        return;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (const qint64 remaining = deadline.remainingTime(); remaining >= 0) // negative: no deadline
        timeout.start(int(std::min<qint64>(remaining, std::numeric_limits<int>::max())));
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
}

void ModalWait::Wake()
{
    if (loop_)
        loop_->quit();
}

bool ModalWait::IsUserInput(const QObject* receiver, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    case QEvent::Close: // the title bar's close button: a window closing mid-command
        return receiver->isWindowType()
               || (receiver->isWidgetType() && static_cast<const QWidget*>(receiver)->isWindow());
    default: return false;
    }
}

bool ModalWait::eventFilter(QObject* watched, QEvent* event) { return IsUserInput(watched, event); }

} // namespace platform::qt
