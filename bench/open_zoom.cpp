// Pictures in and zoom, measured against plain baselines in the same run:
//  - opening a 24-megapixel JPEG until it stands on the surface, against libjpeg-turbo's
//    djpeg decoding the same file;
//  - zooming a 12-megapixel picture to 200% and 400%, against allocating and memset-ing
//    the target surface's bytes;
//  - peak memory of the 24-megapixel open at 100% and at 200% (run with "memory").
//
// Usage: bench_open_zoom [memory]

#include "bench/Timing.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// A photo-like picture: smooth gradients with noise, so the JPEG is of a realistic size.
QString MakeJpeg(const QString& folder, int width, int height, bool subsampled)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(1);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(random() & 31);
            row[x] = qRgb((x * 255 / width + n) & 255, (y * 255 / height + n) & 255, ((x + y) / 16 + n) & 255);
        }
    }
    const QString base = QStringLiteral("%1/%2x%3-%4").arg(folder).arg(width).arg(height).arg(subsampled ? 420 : 444);
    // Qt's writer always subsamples the chroma; libjpeg-turbo's cjpeg writes either.
    image.save(base + ".ppm", "PPM");
    QProcess::execute(QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QStringLiteral("90"),
                                                QStringLiteral("-sample"), subsampled ? QStringLiteral("2x2") : QStringLiteral("1x1"),
                                                QStringLiteral("-outfile"), base + ".jpg", base + ".ppm"});
    QFile::remove(base + ".ppm");
    return base + ".jpg";
}

// Keeps the document from asking its confirmation before each run.
void Forget(frmMain& window) { window.Document().CurrentPicture.FileName.clear(); }

long KilobytesOf(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return 0;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to the current RSS
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    frmMain window;
    window.show();
    QApplication::processEvents();
    auto& loader = window.Loader();
    auto open = [&](const QString& path) {
        Forget(window);
        window.PastePicture(loader.Load(path.toStdString()));
    };

    if (argc > 1 && std::strcmp(argv[1], "memory") == 0) {
        const QString jpeg = MakeJpeg(folder.path(), 6000, 4000, true);
        const double pictureMb = 6000.0 * 4000 * 4 / 1048576;
        QApplication::processEvents();
        ResetPeak();
        const long before = KilobytesOf("VmRSS:");
        open(jpeg);
        QApplication::processEvents();
        const long at100 = KilobytesOf("VmHWM:") - before;
        ResetPeak();
        window.Document().mnuZoom_Click(7);
        QApplication::processEvents();
        const long at200 = KilobytesOf("VmHWM:") - before;
        std::printf("peak memory above start, 24 MP open at 100%%: %.0f MB (picture + surface = %.0f MB)\n",
                    at100 / 1024.0, 2 * pictureMb);
        std::printf("peak memory above start, then zoom to 200%%:  %.0f MB (picture + surface = %.0f MB)\n",
                    at200 / 1024.0, 5 * pictureMb);
        return 0;
    }

    for (const bool subsampled : {true, false}) {
        const QString jpeg = MakeJpeg(folder.path(), 6000, 4000, subsampled);
        std::vector<double> djpeg, ours;
        for (int run = 0; run < 9; ++run) {
            djpeg.push_back(bench::Milliseconds([&] {
                QProcess::execute(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), jpeg});
            }));
            ours.push_back(bench::Milliseconds([&] { open(jpeg); }));
        }
        std::printf("open 24 MP JPEG %s: %.0f ms, djpeg %.0f ms, ratio %.2f (target at most 1.3)\n",
                    subsampled ? "4:2:0" : "4:4:4", bench::Median(ours), bench::Median(djpeg), bench::Median(ours) / bench::Median(djpeg));
    }

    const QString twelve = MakeJpeg(folder.path(), 4000, 3000, true);
    open(twelve);
    for (const auto& [item, factor] : {std::pair{7, 2}, std::pair{11, 4}}) {
        const std::size_t bytes = std::size_t(4000 * factor) * std::size_t(3000 * factor) * 4;
        std::vector<double> baseline, zoom;
        for (int run = 0; run < 9; ++run) {
            window.Document().mnuZoom_Click(3); // back to 100%, not timed
            baseline.push_back(bench::Milliseconds([&] {
                void* block = std::malloc(bytes);
                std::memset(block, 0xFF, bytes);
                asm volatile("" : : "r"(block) : "memory");
                std::free(block);
            }));
            zoom.push_back(bench::Milliseconds([&] { window.Document().mnuZoom_Click(item); }));
        }
        std::printf("zoom 12 MP to %d00%%: %.0f ms, malloc+memset of the surface %.0f ms, ratio %.2f (target at most "
                    "1.3)\n",
                    factor, bench::Median(zoom), bench::Median(baseline), bench::Median(zoom) / bench::Median(baseline));
    }
    return 0;
}
