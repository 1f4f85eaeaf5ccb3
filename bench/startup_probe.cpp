// One cold start, ended as soon as the main window has painted itself for the first
// time, printing that moment: Tessamark's own start-up sequence or, built the same way,
// a minimal Qt program with an empty QMainWindow, or one whose window has a menu bar and
// a line of text (the font and style set-up that any window with text pays).
// bench_startup runs them many times and compares them.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <chrono>
#include <cstdio>

#ifdef TESSAMARK_PROBE
#include "shell/ApplicationStyle.h"
#include "shell/StartUp.h"
#include "shell/StartUpPrefetch.h"
#include "shell/frmMain.h"
#endif

namespace {

// Once the watched window's first paint has been handled (and so flushed to the screen,
// what the user sees as the window having come up), prints that moment on the monotonic
// clock for bench_startup and quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget& window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                const auto shown = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("%lld\n", static_cast<long long>(std::chrono::nanoseconds(shown).count()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
#ifdef TESSAMARK_PROBE
    const shell::StartUpPrefetch prefetch;
#endif
    QApplication app(argc, argv);
#ifdef TESSAMARK_PROBE
    shell::PrepareApplication(app);
    const auto window = shell::StartUp("");
    // The main window is painted from the event loop, after the start-up sequence.
    const FirstPaint watch(*window);
#else
    QMainWindow window;
#ifdef TEXT_PROBE
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.setCentralWidget(new QLabel(QStringLiteral("Last distance:")));
#endif
    const FirstPaint watch(window);
    window.show();
#endif
    return QApplication::exec();
}
