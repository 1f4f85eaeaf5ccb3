// Pictures in and zoom, measured against plain baselines in the same run:
//  - opening a 24-megapixel JPEG until it stands on the surface, against libjpeg-turbo's
//    djpeg decoding the same file;
//  - zooming a 24-megapixel picture to 400% until the first paint of a 1920 x 1080
//    viewport, against the whole-bitmap surface of before (kept here as the baseline:
//    allocate the zoomed bitmap, scale the picture into all of it, paint the viewport);
//  - with "memory": peak memory above the picture of the open, of the zoom to 400%, and
//    of a run that zooms through all twelve factors, draws 100 lines and saves.
//
// Usage: bench_open_zoom [memory]

#include "bench/Timing.h"
#include "platform/qt/BitmapSaver.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/PixelScale.h"
#include "platform/qt/QtPicture.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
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

#ifdef __linux__
#include <sys/mman.h>
#endif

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
    QProcess::execute(QStringLiteral("cjpeg"),
                      {QStringLiteral("-quality"), QStringLiteral("90"), QStringLiteral("-sample"),
                       subsampled ? QStringLiteral("2x2") : QStringLiteral("1x1"), QStringLiteral("-outfile"),
                       base + ".jpg", base + ".ppm"});
    QFile::remove(base + ".ppm");
    return base + ".jpg";
}

// Keeps the document from asking its confirmation before each run.
void Forget(frmMain& window) { window.Document().CurrentPicture.FileName.clear(); }

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to the current RSS
}

// The zoom of the whole-bitmap surface this one replaced, step for step: a new bitmap
// of the zoomed size (on huge pages, as it had), the picture scaled into all of it, and
// the first paint of the viewport from it.
void WholeBitmapZoom(const QImage& picture, QSize target, QRect viewport, QImage& screen)
{
    QImage surface(target, QImage::Format_RGB32);
#ifdef __linux__
    constexpr std::uintptr_t kHugePage = 2u << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(surface.bits());
    const auto end = begin + std::uintptr_t(surface.sizeInBytes());
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1), last = end & ~(kHugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
    platform::qt::ScaleNearest(surface, picture, target);
    QPainter(&screen).drawImage(QPoint(0, 0), surface, viewport);
}

// Notes the area of every paint the surface receives.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    QRect painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted |= static_cast<QPaintEvent*>(event)->rect();
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    frmMain window;
    // A window whose viewport is at least 1920 x 1080.
    window.resize(1980, 1260);
    window.show();
    QApplication::processEvents();
    auto& loader = window.Loader();
    auto& surface = window.Picture2();
    auto open = [&](const QString& path) {
        Forget(window);
        window.PastePicture(loader.Load(path.toStdString()));
    };
    // A zoom as the user sees it: the command, then the repaint it asks for.
    auto zoom = [&](int item) {
        window.Document().mnuZoom_Click(item);
        QApplication::processEvents();
    };

    if (argc > 1 && std::strcmp(argv[1], "memory") == 0) {
        const QString jpeg = MakeJpeg(folder.path(), 6000, 4000, true);
        const double pictureMb = 6000.0 * 4000 * 4 / 1048576;
        QApplication::processEvents();
        ResetPeak();
        const long before = bench::KilobytesOf("VmRSS:");
        auto above = [&] { return (bench::KilobytesOf("VmHWM:") - before) / 1024.0 - pictureMb; };
        open(jpeg);
        QApplication::processEvents();
        std::printf("peak memory above the picture (%.0f MB), 24 MP open at 100%%: %.0f MB\n", pictureMb, above());
        zoom(11);
        std::printf("                               then zoom to 400%%:        %.0f MB (target at most 64)\n", above());
        zoom(3);
        for (int item = 0; item < 12; ++item)
            zoom(item);
        std::printf("                               then all twelve factors:  %.0f MB\n", above());
        // 100 lines where the user sees the surface, at 400%.
        const QRect shown = surface.visibleRegion().boundingRect();
        std::mt19937 random(3);
        std::uniform_int_distribution<int> x(shown.left(), shown.right()), y(shown.top(), shown.bottom());
        surface.SetDrawWidth(3);
        for (int i = 0; i < 100; ++i)
            surface.Line(x(random), y(random), x(random), y(random), 0);
        QApplication::processEvents();
        std::printf("                               then 100 lines:           %.0f MB (%d tiles of 256 KB)\n", above(),
                    surface.Pixels().TileCount());
        platform::qt::QtPictureSaver().SaveBitmap(*surface.Image(), folder.filePath("saved.bmp").toStdString());
        std::printf("                               then Save As (%.0f MB file): %.0f MB\n",
                    double(QFile(folder.filePath("saved.bmp")).size()) / 1048576, above());
        return 0;
    }

    QString jpeg;
    for (const bool subsampled : {true, false}) {
        jpeg = MakeJpeg(folder.path(), 6000, 4000, subsampled);
        // Each open is compared with the djpeg run just before it, so that the load of a
        // busy machine, which drifts over the seconds of the run, falls on both alike.
        std::vector<double> djpeg, ours, decode, ratios;
        for (int run = 0; run < 15; ++run) {
            djpeg.push_back(bench::Milliseconds([&] {
                QProcess::execute(QStringLiteral("djpeg"),
                                  {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), jpeg});
            }));
            ours.push_back(bench::Milliseconds([&] {
                open(jpeg);
                QApplication::processEvents();
            }));
            ratios.push_back(ours.back() / djpeg.back());
            platform::PicturePtr loaded;
            decode.push_back(bench::Milliseconds([&] { loaded = loader.Load(jpeg.toStdString()); }));
        }
        std::printf(
            "open 24 MP JPEG %s onto the surface, shown: %.0f ms (of which the loader alone %.0f ms), djpeg %.0f "
            "ms, ratio %.2f (median of paired runs; target at most 1.1)\n",
            subsampled ? "4:2:0" : "4:4:4", bench::Median(ours), bench::Median(decode), bench::Median(djpeg),
            bench::Median(ratios));
    }

    // The 4:4:4 picture of the last open stays on the surface for the zoom.
    PaintSpy spy(&surface);
    const QImage picture = platform::qt::AsQtPicture(*loader.Load(jpeg.toStdString())).ToImage();
    QImage screen(1920, 1080, QImage::Format_RGB32);
    std::vector<double> tiled, whole;
    QSize viewport;
    for (int run = 0; run < 9; ++run) {
        zoom(3); // back to 100%, not timed
        spy.painted = QRect();
        tiled.push_back(bench::Milliseconds([&] { zoom(11); }));
        viewport = spy.painted.size();
        whole.push_back(bench::Milliseconds(
            [&] { WholeBitmapZoom(picture, QSize(24000, 16000), QRect(8000, 6000, 1920, 1080), screen); }));
    }
    std::printf("zoom 24 MP to 400%%, to the first paint of the viewport (%dx%d): %.1f ms, whole-bitmap surface %.0f "
                "ms, ratio %.3f (target at most 16 ms)\n",
                viewport.width(), viewport.height(), bench::Median(tiled), bench::Median(whole),
                bench::Median(tiled) / bench::Median(whole));
    return 0;
}
