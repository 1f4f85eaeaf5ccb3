#include "shell/StartUp.h"

#include "platform/Failure.h"
#include "shell/StartUpPrefetch.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

namespace shell {

std::string PathFromCommandLine(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

namespace {

// The main window starts maximized, and every resize lays the view out again, which
// resets the surface's pointer. Under a window manager the maximized size arrives some
// time after the request, so the window is shown and given that time before the picture
// is laid out in it and the scale tool sets its pointer: a late resize would otherwise
// take the question mark away.
void ShowMaximizedAndSettle(frmMain& main)
{
    main.showMaximized();
    constexpr int kLongestWaitMs = 2000; // a window manager that never answers is not waited for
    QElapsedTimer waited;
    waited.start();
    const QWindow* window = main.windowHandle();
    while (window && !window->isExposed() && waited.elapsed() < kLongestWaitMs) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    // The resize that came with the exposure is handled here, before the paste.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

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
            ShowMaximizedAndSettle(*main);
            main->PastePicture(picture);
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
