// Cold start to the main window shown (its first paint done), against a minimal Qt 6
// program that shows an empty QMainWindow, built the same way. The programs are started
// in turns, 41 times each, and the medians compared.

#include <QCoreApplication>
#include <QProcess>

#include "bench/Timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double StartOnce(const QString& program)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return bench::Milliseconds([&] {
        process.start(program, {});
        process.waitForFinished(-1);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString dir = QCoreApplication::applicationDirPath();
    std::vector<double> tessamark, minimal, text;
    for (const char* probe : {"tessamark", "minimal", "text"}) // warm the file cache
        StartOnce(dir + "/bench_startup_" + probe);
    for (int run = 0; run < 41; ++run) {
        tessamark.push_back(StartOnce(dir + "/bench_startup_tessamark"));
        minimal.push_back(StartOnce(dir + "/bench_startup_minimal"));
        text.push_back(StartOnce(dir + "/bench_startup_text"));
    }
    std::printf("cold start to the main window shown (%s): Tessamark %.0f ms, minimal QMainWindow %.0f ms, "
                "ratio %.2f (target at most 1.3)\n",
                qgetenv("QT_QPA_PLATFORM").constData(), bench::Median(tessamark), bench::Median(minimal),
                bench::Median(tessamark) / bench::Median(minimal));
    std::printf("for scale: a QMainWindow with a menu bar and one label %.0f ms, ratio %.2f to the empty one\n",
                bench::Median(text), bench::Median(text) / bench::Median(minimal));
    return 0;
}
