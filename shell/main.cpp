#include "platform/qt/QtProcess.h"
#include "shell/StartUp.h"
#include "shell/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessamark"));
    // The main window's close ends the program itself; a closed splash must not.
    QApplication::setQuitOnLastWindowClosed(false);
    const auto window = shell::StartUp(platform::qt::QtProcess(nullptr).CommandLine());
    return QApplication::exec();
}
