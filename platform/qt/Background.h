#pragma once
// Work that would hold the window still for longer than a frame (encoding a picture for
// another program, rendering a page) runs on a worker thread. The caller still waits
// for the result, as it waits for a modal dialog: repaints and timers go on, user input
// is held back until the wait is over.

#include <QThreadPool>

#include <functional>
#include <future>
#include <memory>

namespace platform::qt {

// Starts work on Qt's thread pool. Dropping the future does not wait for the work, and
// the pool finishes it before the application goes.
template <class T>
std::shared_future<T> StartInBackground(std::function<T()> work)
{
    auto promise = std::make_shared<std::promise<T>>();
    std::shared_future<T> result = promise->get_future().share();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        try {
            promise->set_value(work());
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    return result;
}

// Runs the event loop, without user input, until the future is ready; then returns its
// value or throws what the work threw.
void WaitResponsively(const std::function<bool()>& ready);

template <class T>
T AwaitResponsively(const std::shared_future<T>& result)
{
    WaitResponsively([&result] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return result.get();
}

} // namespace platform::qt
