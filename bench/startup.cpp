// Cold start to the main window shown, against a minimal Qt 6 program that shows an
// empty QMainWindow, built the same way. The two are started alternately, 21 times
// each, and the medians compared.

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double StartOnce(const QString& program)
{
    const auto start = std::chrono::steady_clock::now();
    QProcess::execute(program, {});
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString dir = QCoreApplication::applicationDirPath();
    std::vector<double> tessamark, minimal;
    StartOnce(dir + "/bench_startup_tessamark"); // warm the file cache for both
    StartOnce(dir + "/bench_startup_minimal");
    for (int run = 0; run < 21; ++run) {
        tessamark.push_back(StartOnce(dir + "/bench_startup_tessamark"));
        minimal.push_back(StartOnce(dir + "/bench_startup_minimal"));
    }
    std::printf("cold start to the main window shown: Tessamark %.0f ms, minimal QMainWindow %.0f ms, ratio %.2f "
                "(target at most 1.3)\n",
                Median(tessamark), Median(minimal), Median(tessamark) / Median(minimal));
    return 0;
}
