#include "platform/qt/QtProcess.h"
#include "shell/ApplicationStyle.h"
#include "shell/StartUp.h"
#include "shell/StartUpPrefetch.h"
#include "shell/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const shell::StartUpPrefetch prefetch;
    QApplication app(argc, argv);
    shell::PrepareApplication(app);
    // argv, not Qt's arguments: those lose the bytes of a file name that is not UTF-8.
    const auto window = shell::StartUp(platform::qt::QtProcess(nullptr, argc, argv).CommandLine());
    return QApplication::exec();
}
