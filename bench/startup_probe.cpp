// One cold start, ended as soon as the first window is shown: either Tessamark's own
// start-up sequence or, built the same way, a minimal Qt program with an empty
// QMainWindow. bench_startup runs both many times and compares them.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#ifdef TESSAMARK_PROBE
#include "shell/StartUp.h"
#include "shell/frmMain.h"
#endif

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
#ifdef TESSAMARK_PROBE
    const auto window = shell::StartUp("");
#else
    QMainWindow window;
    window.show();
#endif
    // Runs once the events of the first show (and its paint) have been handled.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
