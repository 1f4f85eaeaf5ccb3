#pragma once
// The start-up sequence: the splash while the main window initialises, then the
// picture named on the command line, if any, straight into the scale tool.

#include <memory>
#include <string>

class frmMain;

namespace platform {
class Process;
}

namespace shell {

// The picture path in a command line: the text between a leading and a trailing double
// quote, or else the whole text (a quote at one end only included).
std::string PathFromCommandLine(const std::string& text);

// Runs the start-up sequence and returns the main window, shown. process: as for
// frmMain, replaced in tests.
std::unique_ptr<frmMain> StartUp(const std::string& commandLine, platform::Process* process = nullptr);

} // namespace shell
