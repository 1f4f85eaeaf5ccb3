// A large metafile zoomed, in the real main window, for a 4000 x 3000 WMF and EMF of 200
// filled ellipses, against the whole-bitmap path of before measured in the same run:
//  - opening at natural size until it stands on the surface, against the former steps
//    (the helper's natural-size drawing, then painted over a whole surface bitmap);
//  - zoom to 400% (16000 x 12000) until the 1920 x 1080 viewport shows the drawn parts,
//    against the former whole drawing at 200% (at 400% it refused with "File too big":
//    more pixels than one drawing may hold), with the peak memory above what the
//    program held before the zoom (the helpers are processes of their own);
//  - scrolling at 400%: steps of the scroll bar's large change, and of a whole new
//    viewport, until the screen shows the drawn parts, median and worst;
//  - Save As at 400% (a 549 MB bitmap): time against an fwrite of the same bytes, and
//    the peak memory of the save above what the program held.
//
// Usage: bench_metafile_zoom

#include "bench/Timing.h"
#include "platform/qt/BitmapSaver.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/MetafilePicture.h"
#include "shell/frmMain.h"
#include "tests/platform/qt/MetafileFixtures.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

template <class Writer>
void Ellipses(Writer& writer)
{
    std::mt19937 random(1);
    const QRgb colours[] = {qRgb(255, 0, 0),   qRgb(0, 128, 0),   qRgb(0, 0, 255),  qRgb(255, 200, 0),
                            qRgb(128, 0, 128), qRgb(0, 160, 160), qRgb(90, 90, 90), qRgb(255, 120, 160)};
    writer.Pen(2, qRgb(0, 0, 0));
    for (int i = 0; i < 200; ++i) {
        const int x = int(random() % (kWidth - 200)), y = int(random() % (kHeight - 200));
        const int w = 50 + int(random() % 750), h = 50 + int(random() % 750);
        writer.Brush(colours[i % 8]).Ellipse(x, y, std::min(kWidth, x + w), std::min(kHeight, y + h));
    }
}

QByteArray LargeWmf()
{
    fixtures::WmfWriter wmf;
    wmf.MapMode(8).Window(0, 0, kWidth, kHeight);
    Ellipses(wmf);
    return wmf.Finish(QRect(0, 0, kWidth, kHeight));
}

QByteArray LargeEmf()
{
    fixtures::EmfWriter emf(QRect(0, 0, kWidth, kHeight));
    Ellipses(emf);
    return emf.Finish();
}

void ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to the current RSS
}

// Events until what the surface shows is the drawing, not a stand-in.
void UntilShown(platform::qt::DrawingSurfaceWidget& surface)
{
    QImage scratch;
    const QDeadlineTimer deadline(20'000);
    while (!deadline.hasExpired()) {
        QApplication::processEvents();
        const QRect shown = surface.visibleRegion().boundingRect();
        if (scratch.size() != shown.size())
            scratch = QImage(shown.size(), QImage::Format_RGB32);
        if (!shown.isEmpty() && surface.Pixels().ReadShown(shown, scratch)) {
            QApplication::processEvents(); // the paint of the parts that came last
            return;
        }
        // The parts come from workers as events; the logo's timer wakes the loop too.
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    frmMain window;
    window.resize(1980, 1260); // a viewport of at least 1920 x 1080
    window.show();
    QApplication::processEvents();
    auto& surface = window.Picture2();
    const platform::qt::MetafileRenderer renderer(platform::qt::DefaultMetafileHelperPath(), 60'000);

    for (const auto& kind : {std::pair{"WMF", LargeWmf()}, std::pair{"EMF", LargeEmf()}}) {
        const char* name = kind.first;
        const QByteArray& bytes = kind.second;
        const QString path = folder.filePath(QStringLiteral("large.") + QString::fromLatin1(name).toLower());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        std::printf("\n4000 x 3000 %s, 200 ellipses (%lld bytes)\n", name, static_cast<long long>(bytes.size()));

        // Open at natural size, against the former steps, paired run by run (the former
        // first, so that neither always follows the other's leftovers).
        std::vector<double> ours, former;
        for (int run = 0; run < 5; ++run) {
            // The same steps with the drawing handed over as a bitmap with transparency:
            // the surface paints that as it painted a metafile before, into a whole bitmap.
            former.push_back(bench::Milliseconds([&] {
                window.Document().CurrentPicture.FileName.clear();
                window.PastePicture(
                    std::make_shared<platform::qt::BitmapPicture>(renderer.Render(bytes, QSize(kWidth, kHeight))));
                UntilShown(surface);
            }));
            ours.push_back(bench::Milliseconds([&] {
                window.Document().CurrentPicture.FileName.clear();
                window.PastePicture(window.Loader().Load(path.toStdString()));
                UntilShown(surface);
            }));
        }
        std::printf("  open at 100%%: %.0f ms, former steps %.0f ms, ratio %.2f (target at most 1)\n",
                    bench::Median(ours), bench::Median(former), bench::Median(ours) / bench::Median(former));

        // Zoom to 400% until the viewport shows the drawing; memory above what was held.
        window.Document().CurrentPicture.FileName.clear();
        window.PastePicture(window.Loader().Load(path.toStdString()));
        std::vector<double> zooms;
        double peakMb = 0;
        for (int run = 0; run < 5; ++run) {
            window.Document().mnuZoom_Click(3);
            UntilShown(surface);
            ResetPeak();
            const long before = bench::KilobytesOf("VmRSS:");
            zooms.push_back(bench::Milliseconds([&] {
                window.Document().mnuZoom_Click(11);
                UntilShown(surface);
            }));
            peakMb = std::max(peakMb, double(bench::KilobytesOf("VmHWM:") - before) / 1024);
        }
        const QSize viewport = surface.visibleRegion().boundingRect().size();
        std::vector<double> whole;
        for (int run = 0; run < 3; ++run)
            whole.push_back(bench::Milliseconds([&] {
                const QImage drawn = renderer.Render(bytes, QSize(2 * kWidth, 2 * kHeight));
                QImage surfaceBitmap(drawn.size(), QImage::Format_RGB32);
                surfaceBitmap.fill(Qt::white);
                QPainter(&surfaceBitmap).drawImage(0, 0, drawn);
            }));
        std::printf("  zoom to 400%% until the %dx%d viewport shows the drawing: %.0f ms (target at most 100); "
                    "former whole drawing at 200%%: %.0f ms, ratio %.3f; at 400%% it refused\n",
                    viewport.width(), viewport.height(), bench::Median(zooms), bench::Median(whole),
                    bench::Median(zooms) / bench::Median(whole));
        std::printf("  peak memory of the zoom above what the program held: %.0f MB (target at most 64 plus the tiles "
                    "drawn on: %d)\n",
                    peakMb, surface.Pixels().TileCount());

        // Scrolling: down by the scroll bar's large change (100 pixels) at a time, then a
        // whole new viewport at a time across the middle rows.
        const auto scroll = [&](const char* what, const std::function<QPointF(int)>& position) {
            std::vector<double> steps;
            for (int i = 0; i < 8; ++i)
                steps.push_back(bench::Milliseconds([&] {
                    surface.Move(float(position(i).x()), float(position(i).y()));
                    UntilShown(surface);
                }));
            std::printf("  scroll at 400%%, %s, until it shows the drawing: median %.0f ms, worst %.0f ms (target at "
                        "most 50)\n",
                        what, bench::Median(steps), *std::max_element(steps.begin(), steps.end()));
        };
        const QPointF centred(surface.Left(), surface.Top());
        scroll("100 pixels down at a time", [&](int i) { return centred - QPointF(0, 100 * (i + 1)); });
        // From the left edge to the right, 8 viewports in 16000 pixels.
        scroll("a whole new viewport at a time", [&](int i) { return QPointF(-i * viewport.width(), centred.y()); });

        // Save As at 400%, against fwrite of the same bytes.
        const std::string saved = folder.filePath(QStringLiteral("saved.bmp")).toStdString();
        platform::qt::QtPictureSaver saver;
        ResetPeak();
        const long before = bench::KilobytesOf("VmRSS:");
        const double save = bench::Milliseconds([&] { saver.SaveBitmap(*surface.Image(), saved); });
        const double savePeak = double(bench::KilobytesOf("VmHWM:") - before) / 1024;
        const qint64 size = QFile(QString::fromStdString(saved)).size();
        ::sync();
        std::vector<char> same(std::size_t(size), '\x7f');
        const std::string plainPath = folder.filePath(QStringLiteral("plain.bmp")).toStdString();
        const double plain = bench::Milliseconds([&] {
            FILE* out = std::fopen(plainPath.c_str(), "wb");
            std::fwrite(same.data(), 1, same.size(), out);
            std::fclose(out);
        });
        ::sync();
        std::printf("  Save As at 400%% (%.0f MB): %.0f ms, fwrite %.0f ms, ratio %.2f; peak memory above what the "
                    "program held: %.0f MB (target at most 64)\n",
                    double(size) / 1048576, save, plain, save / plain, savePeak);
        QFile::remove(QString::fromStdString(saved));
        QFile::remove(QString::fromStdString(plainPath));
    }
    return 0;
}
