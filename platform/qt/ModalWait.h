#pragma once
// Work that holds the program for longer than a frame. The hourglass stands over every
// window while it lasts; a wait for another process runs the event loop the way a modal
// dialog runs its own: the windows keep painting and the timers keep running, but no
// user input reaches them, and the caller still waits for the result, so the steps of a
// command keep their order.

#include <QDeadlineTimer>
#include <QObject>

#include <functional>

class QEventLoop;

namespace platform::qt {

// The hourglass over every window of the program while the scope lasts. It is set at
// once: the work cannot tell beforehand whether it will end within a frame, and a
// pointer set before the thread blocks is already on screen while it blocks.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool set_ = false;
};

// While it lives, user input meant for any window of the program is dropped, as a modal
// dialog drops input meant for the windows behind it: none of it arrives late.
class ModalWait final : public QObject {
public:
    ModalWait();
    ~ModalWait() override;

    // Runs the event loop until Wake() or the deadline, whichever comes first, then
    // returns; the caller checks what it waits for and comes back if need be.
    void Once(const QDeadlineTimer& deadline);
    // Connect the signals that may end the wait here.
    void Wake();

    // True for the events a user's hand makes: pointer, keys, wheel, touch, drops, and
    // a window's close button.
    static bool IsUserInput(const QObject* receiver, const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BusyCursor busy_;
    QEventLoop* loop_ = nullptr;
};

} // namespace platform::qt
