#include "platform/qt/Background.h"

#include <QEventLoop>
#include <QTimer>

namespace platform::qt {

void WaitResponsively(const std::function<bool()>& ready)
{
    if (ready())
        return;
    QEventLoop loop;
    QTimer poll;
    // Well inside a frame, so the wait adds no visible delay to the result.
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (ready())
            loop.quit();
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace platform::qt
