#pragma once
// The real process services, except that ending the process is only recorded: a window
// closed in a test must not end the test run, nor stop the event loops of later tests.

#include "platform/qt/QtProcess.h"

class TestProcess final : public platform::Process {
public:
    std::string CommandLine() const override { return real.CommandLine(); }
    int ScreenWidth() const override { return real.ScreenWidth(); }
    int ScreenHeight() const override { return real.ScreenHeight(); }
    int OpenWindowCount() const override { return real.OpenWindowCount(); }
    void CloseOtherWindows() override { real.CloseOtherWindows(); }
    void End() override { ++ends; }

    platform::qt::QtProcess real{nullptr};
    int ends = 0;
};
