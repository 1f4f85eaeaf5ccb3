// Cold start to the main window shown, against a minimal Qt 6 program that shows an
// empty QMainWindow, built the same way. The programs are started in turns, 41 times
// each, and the medians compared. "Shown" is the moment the window's first paint has
// been handled, which each probe prints on the monotonic clock; the whole run, exit
// included, is reported beside it.

#include <QCoreApplication>
#include <QProcess>

#include "bench/Timing.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Start {
    double shown = 0; // launch to the first paint handled, ms
    double run = 0;   // launch to the process gone, ms
};

Start StartOnce(const QString& program)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto launched = std::chrono::steady_clock::now();
    process.start(program, {});
    process.waitForFinished(-1);
    const auto ended = std::chrono::steady_clock::now();
    bool ok = false;
    const long long shown = process.readAllStandardOutput().trimmed().toLongLong(&ok);
    if (!ok || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not report its window shown\n", qPrintable(program));
        std::exit(1);
    }
    const auto ms = [](auto duration) { return std::chrono::duration<double, std::milli>(duration).count(); };
    const std::chrono::steady_clock::time_point shownAt{std::chrono::nanoseconds(shown)};
    return {ms(shownAt - launched), ms(ended - launched)};
}

struct Series {
    std::vector<double> shown, run;

    void Add(const Start& start)
    {
        shown.push_back(start.shown);
        run.push_back(start.run);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString dir = QCoreApplication::applicationDirPath();
    Series tessamark, minimal, text;
    for (const char* probe : {"tessamark", "minimal", "text"}) // warm the file cache
        StartOnce(dir + "/bench_startup_" + probe);
    for (int run = 0; run < 41; ++run) {
        tessamark.Add(StartOnce(dir + "/bench_startup_tessamark"));
        minimal.Add(StartOnce(dir + "/bench_startup_minimal"));
        text.Add(StartOnce(dir + "/bench_startup_text"));
    }
    using bench::Median;
    std::printf("cold start to the main window shown (%s): Tessamark %.1f ms, minimal QMainWindow %.1f ms, "
                "ratio %.2f (target at most 1.3)\n",
                qgetenv("QT_QPA_PLATFORM").constData(), Median(tessamark.shown), Median(minimal.shown),
                Median(tessamark.shown) / Median(minimal.shown));
    std::printf("for scale: a QMainWindow with a menu bar and one label %.1f ms, ratio %.2f to the empty one\n",
                Median(text.shown), Median(text.shown) / Median(minimal.shown));
    std::printf("whole run, exit included: Tessamark %.1f ms, minimal %.1f ms, ratio %.2f; "
                "menu bar and label %.1f ms, ratio %.2f\n",
                Median(tessamark.run), Median(minimal.run), Median(tessamark.run) / Median(minimal.run),
                Median(text.run), Median(text.run) / Median(minimal.run));
    return 0;
}
