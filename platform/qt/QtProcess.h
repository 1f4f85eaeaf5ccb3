#pragma once
// The process over Qt: the command line, the screen, the program's windows, the end.

#include "platform/Services.h"

class QWidget;

namespace platform::qt {

class QtProcess final : public platform::Process {
public:
    // main: the window whose closing ends the program; it is never closed from here.
    // argc, argv: the program's arguments once QApplication has taken its own options,
    // kept as bytes, since a file name in them need not be UTF-8.
    explicit QtProcess(QWidget* main, int argc = 0, char** argv = nullptr) : main_(main), argc_(argc), argv_(argv) {}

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
    int argc_;
    char** argv_;
};

} // namespace platform::qt
