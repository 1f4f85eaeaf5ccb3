#include "shell/StartUp.h"

#include "platform/Failure.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/StartUpPrefetch.h"

#include <QApplication>

namespace shell {

std::string PathFromCommandLine(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

std::unique_ptr<frmMain> StartUp(const std::string& commandLine, platform::Process* process)
{
    auto* splash = new frmSplash; // deletes itself when closed
    LoadFontConfiguration();      // the splash is the first text drawn
    splash->show();
    if (!splash->Painted()) // it must be on screen before the main window's set-up holds the thread
        splash->repaint();

    auto main = std::make_unique<frmMain>(splash, process); // its initialisation closes the splash

    if (!commandLine.empty()) {
        // The picture goes straight into the paste steps: the user's clipboard keeps
        // what it held. A single double quote names no file, like an empty path.
        const std::string path = commandLine == "\"" ? std::string() : PathFromCommandLine(commandLine);
        platform::PicturePtr picture;
        try {
            if (path.empty())
                throw platform::Failure("no picture named");
            picture = main->Loader().Load(path);
        } catch (const platform::Failure& failure) {
            main->Module().SetInstruction(document::kNotOpened + std::string(failure.what()));
            main->MsgBox().Show("Error loading the temporary BMP-file", "Error loading BMP-file",
                                platform::MessageBox::Buttons::Ok);
        }
        if (picture) {
            main->PastePicture(picture);
            main->showMaximized();
            // The resize handling of the first show lays the view out and resets the
            // pointer; let it run before the scale tool sets the pointer of its own.
            QApplication::processEvents();
            main->Command3_Click();
        }
        // After the failure message the empty main window shows, as for an empty
        // command line: the program is never left running without a window.
    }
    if (!main->isVisible())
        main->showMaximized();
    return main;
}

} // namespace shell
