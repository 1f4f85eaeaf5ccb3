#pragma once
// The process over Qt: the command line, the screen, the program's windows, the end.

#include "platform/Services.h"

class QWidget;

namespace platform::qt {

class QtProcess final : public platform::Process {
public:
    // main: the window whose closing ends the program; it is never closed from here.
    explicit QtProcess(QWidget* main) : main_(main) {}

    // The arguments joined by blanks: the shell has split a path with blanks that the
    // user did not quote, and the program takes the text whole.
    std::string CommandLine() const override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    int OpenWindowCount() const override;
    void CloseOtherWindows() override;
    void End() override;

private:
    QWidget* main_;
};

} // namespace platform::qt
