// One cold start, ended as soon as the first window is shown: Tessamark's own start-up
// sequence or, built the same way, a minimal Qt program with an empty QMainWindow, or
// one whose window has a menu bar and a line of text (the font and style set-up that
// any window with text pays). bench_startup runs them many times and compares them.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#ifdef TESSAMARK_PROBE
#include "shell/ApplicationStyle.h"
#include "shell/StartUp.h"
#include "shell/StartUpPrefetch.h"
#include "shell/frmMain.h"
#endif

int main(int argc, char* argv[])
{
#ifdef TESSAMARK_PROBE
    const shell::StartUpPrefetch prefetch;
#endif
    QApplication app(argc, argv);
#ifdef TESSAMARK_PROBE
    shell::PrepareApplication(app);
    const auto window = shell::StartUp("");
#else
    QMainWindow window;
#ifdef TEXT_PROBE
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.setCentralWidget(new QLabel(QStringLiteral("Last distance:")));
#endif
    window.show();
#endif
    // Runs once the events of the first show (and its paint) have been handled.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
