// Picture input and output on a 24-megapixel picture (6000 x 4000), each against the
// baseline named by its target, measured in the same run:
//   - loading a JPEG into a picture object (4:2:0 and 4:4:4 chroma) against
//     libjpeg-turbo's djpeg decoding the same file (target: at most 1.2 x);
//   - saving the surface image as a 24-bit bitmap against an fwrite of the same bytes
//     (target: at most 2 x), over an existing file and to a new name;
//   - saving the drawing surface at 400% of a 12-megapixel picture, with lines drawn on
//     it, against an fwrite of the same bytes (target: at most 2 x), and the peak memory
//     of that save above the picture (target: at most 64 MB);
//   - for information, putting the picture on the clipboard and encoding the formats
//     another program may ask for (each on a fresh copy: a format is made once).
//
// Prints the median wall time of each and the ratios. On a shared machine the figures
// move from run to run; the ratio of one run is what counts.

#include "bench/Timing.h"
#include "platform/qt/BitmapSaver.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/PictureLoader.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtPicture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>
#include <malloc.h>

extern char** environ;

namespace {

constexpr int Width = 6000, Height = 4000;
constexpr int Runs = 11;

using bench::Median;
using bench::Milliseconds;

double MedianMs(int runs, const std::function<void()>& work)
{
    work(); // warm the caches and the page cache
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(Milliseconds(work));
    return Median(times);
}

// Ours and the baseline run in turns, so that both meet the same state of a shared
// machine; tidy runs untimed before each of them.
std::pair<double, double> MedianPair(int runs, const std::function<void()>& ours, const std::function<void()>& baseline,
                                     const std::function<void()>& tidy)
{
    ours();
    tidy();
    baseline();
    std::vector<double> oursTimes, baselineTimes;
    for (int i = 0; i < runs; ++i) {
        tidy();
        oursTimes.push_back(Milliseconds(ours));
        tidy();
        baselineTimes.push_back(Milliseconds(baseline));
    }
    return {Median(oursTimes), Median(baselineTimes)};
}

// A photograph-like picture: smooth gradients with a little noise, which is what makes a
// JPEG's entropy decoding cost what it costs on real pictures.
QImage Photo()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < Height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Width; ++x) {
            const int noise = int(random() % 24);
            const int r = (x * 255 / Width + noise) & 0xFF;
            const int g = (y * 255 / Height + noise) & 0xFF;
            const int b = int(128 + 100 * std::sin(x / 300.0) * std::cos(y / 200.0)) & 0xFF;
            row[x] = qRgb(r, g, b);
        }
    }
    return image;
}

void WriteJpeg(const QImage& image, const QString& path, bool subsampled)
{
    FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.comp_info[0].h_samp_factor = subsampled ? 2 : 1;
    info.comp_info[0].v_samp_factor = subsampled ? 2 : 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(image.width()) * 3);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[std::size_t(x) * 3] = JSAMPLE(qRed(in[x]));
            row[std::size_t(x) * 3 + 1] = JSAMPLE(qGreen(in[x]));
            row[std::size_t(x) * 3 + 2] = JSAMPLE(qBlue(in[x]));
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

bool RunDjpeg(const QString& jpeg)
{
    const QByteArray file = jpeg.toLocal8Bit();
    const char* argv[] = {TESSAMARK_DJPEG, "-outfile", "/dev/null", file.constData(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, TESSAMARK_DJPEG, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Save As of the surface at 400% of a 12-megapixel picture.
void SurfaceSave(const QImage& photo, const QString& folder)
{
    const QImage twelve = photo.copy(0, 0, 4000, 3000);
    platform::qt::DrawingSurfaceWidget surface;
    surface.Move(0, 0, 16000, 12000);
    surface.PaintPicture(platform::qt::BitmapPicture(twelve), 16000, 12000);
    surface.SetDrawWidth(3);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> x(0, 15999), y(0, 11999);
    for (int i = 0; i < 100; ++i)
        surface.Line(x(random), y(random), x(random), y(random), 0);

    const QString path = folder + "/zoomed.bmp";
    const QByteArray fwritePath = (folder + "/zoomed-fwrite.bmp").toLocal8Bit();
    platform::qt::QtPictureSaver saver;
    std::vector<char> bytes;
    bytes.reserve(std::size_t(16000) * 3 * 12000 + 54);
    platform::qt::EncodeBitmap24(platform::qt::AsQtPicture(*surface.Image()), [&](const char* data, std::size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    });

    // Freed memory goes back to the system first, so that what the save takes shows.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak from here on
    const long before = bench::KilobytesOf("VmRSS:");
    saver.SaveBitmap(*surface.Image(), path.toStdString());
    const double peak = double(bench::KilobytesOf("VmHWM:") - before) / 1024;

    const auto [save, plain] = MedianPair(
        7, [&] { saver.SaveBitmap(*surface.Image(), path.toStdString()); },
        [&] {
            FILE* out = std::fopen(fwritePath.constData(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        },
        [] { ::sync(); });
    std::printf("\nSave As of the surface at 400%% of 12 MP (%.0f MB, %d tiles drawn on): %8.1f ms   fwrite: %8.1f "
                "ms   ratio %.2f (target <= 2)\n",
                double(bytes.size()) / 1048576, surface.Pixels().TileCount(), save, plain, save / plain);
    std::printf("  peak memory of the save above what the program held: %.1f MB (target <= 64)\n", peak);
    QFile::remove(path);
    QFile::remove(QString::fromLocal8Bit(fwritePath));
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QImage photo = Photo();
    platform::qt::QtPictureLoader loader;

    std::printf("24-megapixel picture (%d x %d), median of %d runs, ours and the baseline in turns\n\n", Width, Height,
                Runs);
    for (const bool subsampled : {true, false}) {
        const QString path = dir.filePath(subsampled ? "420.jpg" : "444.jpg");
        WriteJpeg(photo, path, subsampled);
        if (!RunDjpeg(path)) {
            std::printf("djpeg (%s) cannot be run: install libjpeg-turbo-progs\n", TESSAMARK_DJPEG);
            return 1;
        }
        // The picture is released outside the timing, as the program keeps it while shown,
        // and no write-back of the files just made runs under the timing.
        ::sync();
        platform::PicturePtr loaded;
        const auto [ours, djpeg] = MedianPair(
            Runs, [&] { loaded = loader.Load(path.toStdString()); }, [&] { RunDjpeg(path); },
            [&] {
                loaded.reset();
                ::sync();
            });
        std::printf("JPEG %s load: %8.1f ms   djpeg: %8.1f ms   ratio %.2f (target <= 1.2)\n",
                    subsampled ? "4:2:0" : "4:4:4", ours, djpeg, ours / djpeg);
    }

    const platform::qt::BitmapPicture surfaceImage(photo);
    const QString bmpPath = dir.filePath("surface.bmp");
    platform::qt::QtPictureSaver saver;
    QByteArray bytes;
    platform::qt::EncodeBitmap24(photo, [&](const char* data, std::size_t size) {
        bytes.append(data, qsizetype(size));
        return true;
    });
    const QByteArray fwritePath = dir.filePath("fwrite.bmp").toLocal8Bit();
    const auto [save, plain] = MedianPair(
        Runs, [&] { saver.SaveBitmap(surfaceImage, bmpPath.toStdString()); },
        [&] {
            FILE* out = std::fopen(fwritePath.constData(), "wb");
            std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out);
            std::fclose(out);
        },
        // Each save starts with the disk at rest: the one before it replaced the same
        // file, whose pages would otherwise still be in flight when this one replaces it.
        [] { ::sync(); });
    std::printf("BMP save over the file: %8.1f ms   fwrite: %8.1f ms   ratio %.2f (target <= 2)\n", save, plain,
                save / plain);
    // The same to a name that does not exist yet: no file is replaced, so the file
    // system has nothing to flush at the rename.
    const auto [saveNew, plainNew] = MedianPair(
        Runs, [&] { saver.SaveBitmap(surfaceImage, bmpPath.toStdString()); },
        [&] {
            FILE* out = std::fopen(fwritePath.constData(), "wb");
            std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out);
            std::fclose(out);
        },
        [&] {
            QFile::remove(bmpPath);
            QFile::remove(QString::fromLocal8Bit(fwritePath));
            ::sync();
        });
    std::printf("BMP save, new name:     %8.1f ms   fwrite: %8.1f ms   ratio %.2f\n", saveNew, plainNew,
                saveNew / plainNew);
    std::vector<char> sink(std::size_t(bytes.size()));
    const double encode = MedianMs(Runs, [&] {
        std::size_t at = 0;
        platform::qt::EncodeBitmap24(photo, [&](const char* data, std::size_t size) {
            std::memcpy(sink.data() + at, data, size);
            at += size;
            return true;
        });
    });
    std::printf("  of which encoding into memory: %.1f ms\n", encode);

    SurfaceSave(photo, dir.path());

    platform::qt::QtClipboard clipboard(loader);
    const double copy = MedianMs(7, [&] { clipboard.SetPicture(surfaceImage, true); });
    const auto firstRequest = [&](const char* type) {
        return MedianMs(3,
                        [&] {
                            clipboard.SetPicture(surfaceImage, true);
                            QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(type));
                        })
               - copy;
    };
    const double asBmp = firstRequest("image/bmp");
    const double asPng = firstRequest("image/png");
    std::printf("\nClipboard: copy %.1f ms; encoding on request: image/bmp %.1f ms, image/png %.1f ms\n", copy, asBmp,
                asPng);
    return 0;
}
