/*
 * Answers the process's questions from Qt and from the arguments kept at construction: the command
 * line, the primary screen's size, the visible top-level windows, and ending the event loop.
 */
#include "platform/qt/QtProcess.h"

#include <QApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace platform::qt {

std::string QtProcess::CommandLine() const
{
    // The kept bytes win when argv was given; argument zero, the program, is skipped, so {prog, a,
    // b} gives "a b".
    if (argv_) {
        std::string text;
        for (int i = 1; i < argc_; ++i)
            text += (i > 1 ? " " : "") + std::string(argv_[i]);
        return text;
    }
    // Qt's copy of the arguments has lost any byte that is not UTF-8.
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments.join(u' ').toStdString();
}

int QtProcess::ScreenWidth() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // No primary screen gives 0 for both sizes.
    return screen ? screen->size().width() : 0;
}

int QtProcess::ScreenHeight() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size().height() : 0;
}

int QtProcess::OpenWindowCount() const
{
    int count = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        count += w->isVisible() ? 1 : 0;
    return count;
}

void QtProcess::CloseOtherWindows()
{
    // The main window and hidden windows are left as they are.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main_ && w->isVisible())
            w->close();
}

// Asks the running event loop to return 0; nothing ends before control gets back to it.
void QtProcess::End() { QCoreApplication::exit(0); }

} // namespace platform::qt
