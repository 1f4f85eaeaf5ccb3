#pragma once
// Answers the next modal dialog once it shows, from a timer running inside its loop.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void WhenModalShows(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    // Gives up after ten seconds, so a dialog that never came cannot leak into the
    // next test and answer its dialogs.
    QObject::connect(timer, &QTimer::timeout, [timer, answer, ticks = 0]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++ticks < 2000)
            return;
        timer->stop();
        timer->deleteLater();
        if (modal)
            answer(modal);
    });
    timer->start();
}
