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
    const auto window = shell::StartUp(platform::qt::QtProcess(nullptr).CommandLine());
    return QApplication::exec();
}
