// Writes the fuzzers' seed corpus from the tests' own fixture writers: one small file of
// every raster kind and variant the loader reads, metafiles with each record kind our
// writer knows, and typed numbers in each locale.
//
//   fuzz_make_seeds <directory>   makes <directory>/<fuzzer>/<seed>

#include "tests/platform/qt/MetafileFixtures.h"
#include "tests/platform/qt/RasterFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

using namespace fixtures;

namespace {

// Makes any missing directories, then writes the seed. Opening WriteOnly truncates an existing
// file. A failed open or a short write ends the whole run with status 1, so the run never carries
// on with a seed missing.
void Write(const QString& directory, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(directory);
    QFile file(directory + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Lays out six bytes the way NumberTextFuzzer reads them: the float's four bytes in host byte
// order, then the decimals byte (taken modulo 5) and the locale byte (passed to LocaleFor). For
// example, FloatSeed(2.5f, 0, 1) gives the bytes of 2.5f, then 0, then 1, which selects the comma
// decimal with point groups.
QByteArray FloatSeed(float value, int decimals, int locale)
{
    QByteArray bytes(6, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    bytes[4] = char(decimals);
    bytes[5] = char(locale);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // The application object is built before any fixture is made.
    QCoreApplication application(argc, argv);
    // With no directory, or more than one, nothing is written and the exit status is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s directory\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);

    // Each fuzzer reads its corpus from a subdirectory named after it.
    const QString raster = root + QStringLiteral("/picture_loader");
    const std::pair<const char*, QByteArray> rasters[] = {
        {"1.bmp", Bmp(16, 12, 1)},
        {"4.bmp", Bmp(16, 12, 4)},
        {"8.bmp", Bmp(16, 12, 8)},
        {"16.bmp", Bmp(16, 12, 16)},
        {"24.bmp", Bmp(16, 12, 24)},
        {"32-top-down.bmp", Bmp(16, 12, 32, BmpCompression::None, true)},
        {"rle8.bmp", Bmp(16, 12, 8, BmpCompression::Rle8)},
        {"rle4.bmp", Bmp(16, 12, 4, BmpCompression::Rle4)},
        {"packed.dib", Bmp(16, 12, 24, BmpCompression::None, false, false)},
        {"two-frames.gif", Gif(16, 12)},
        {"baseline.jpg", Jpeg(QuadrantImage(16, 12), JpegKind::Baseline)},
        {"progressive.jpg", Jpeg(QuadrantImage(16, 12), JpegKind::Progressive)},
        {"grey.jpg", Jpeg(QuadrantImage(16, 12), JpegKind::Grey)},
        {"cmyk.jpg", CmykJpeg(16, 12)},
        {"exif-6.jpg", WithExifOrientation(Jpeg(QuadrantImage(16, 12), JpegKind::Baseline), 6)},
        {"two.ico", Icon(1, {16, 32}, 32)},
        {"png-largest.ico", Icon(1, {16, 32}, 32, true)},
        {"two.cur", Icon(2, {16, 32}, 16)},
        {"quadrants.png", Encoded(QuadrantImage(16, 12), "png")},
        {"quadrants.tif", Encoded(QuadrantImage(16, 12), "tiff")},
        {"quadrants.webp", Encoded(QuadrantImage(16, 12), "webp")},
        {"huge.bmp", HugeBmp(true)},
        {"huge.gif", HugeGif()},
        {"huge.jpg", HugeJpeg()},
        {"huge.png", HugePng()},
        {"huge.tif", HugeTiff()},
        {"huge.webp", HugeWebp()},
        {"huge.ico", HugeIcon(1)},
    };
    for (const auto& [name, bytes] : rasters)
        Write(raster, QLatin1String(name), bytes);

    // This one bitmap is drawn by the WMF below through StretchDib and is also written alone as
    // the packed.dib metafile seed.
    const QByteArray dib = Bmp(4, 4, 24, BmpCompression::None, false, false);
    // A 200 x 100 window with a filled ellipse in the left half, bold text across it, and the 4 x
    // 4 bitmap stretched over the right half (x 100 to 200).
    const QByteArray wmfWithText = WmfWriter()
                                       .Window(0, 0, 200, 100)
                                       .MapMode(8)
                                       .Brush(qRgb(0, 128, 0), 2, 3)
                                       .Ellipse(10, 10, 90, 90)
                                       .Font(20, "DejaVu Sans", 700)
                                       .Text(20, 60, "Tessamark")
                                       .StretchDib(QRect(100, 0, 100, 100), 4, 4, dib)
                                       .Finish(QRect(0, 0, 200, 100), 1440);
    // A 64 x 48 frame holding a triangle whose corners lie on its edges.
    const QByteArray emfHatched =
        EmfWriter(QRect(0, 0, 64, 48)).Brush(qRgb(0, 0, 255), 2, 1).Polygon({{0, 0}, {63, 0}, {32, 47}}).Finish();
    const std::pair<const char*, QByteArray> metafiles[] = {
        {"placeable.wmf", TestWmf(true)}, {"window.wmf", TestWmf(false)}, {"text-and-bitmap.wmf", wmfWithText},
        {"shapes.emf", TestEmf()},        {"hatched.emf", emfHatched},    {"packed.dib", dib},
    };
    // Every fuzzer gets the whole set. The WMF and EMF render fuzzers return at once on a header
    // of the other format, so those seeds still test that check.
    for (const char* fuzzer : {"metafile_format", "wmf", "emf"}) {
        for (const auto& [name, bytes] : metafiles)
            Write(root + QLatin1Char('/') + QLatin1String(fuzzer), QLatin1String(name), bytes);
    }

    // The first byte picks the locale: 0 point and comma groups, 1 comma and point
    // groups, 2 comma and blank groups.
    // clang-format off
    const char* typed[] = {
        "\x00" "12.5", "\x00" " -1 234.5e-3xyz", "\x00" "1,234,567.25", "\x01" "1.234,5",
        "\x02" "1 234,5E+2", "\x00" "+.5", "\x00" "1e309", "\x03" "  7  ", "\x04" "-0,0",
        "\x00" "&H10", "\x00" "1D3",
    };
    // clang-format on
    int n = 0;
    for (const char* text : typed) {
        // The locale byte can be zero, so it is taken on its own and the rest is read up to its
        // terminating NUL. The literals are split ("\x00" "12.5") so the hex escape cannot swallow
        // the digits that follow. Bytes 3 and 4 pick a point or a comma with no group separator.
        const QByteArray bytes = QByteArray(1, text[0]) + QByteArray(text + 1);
        // The counter is incremented before use, so the files are named 1 to 11.
        Write(root + QStringLiteral("/number_reading"), QString::number(++n), bytes);
    }
    // clang-format off
    const std::vector<QByteArray> floats = {
        FloatSeed(1.0f / 3, 2, 0), FloatSeed(2.5f, 0, 1), FloatSeed(-0.125f, 2, 2),
        FloatSeed(1e-10f, 4, 0), FloatSeed(3.4e38f, 4, 1), FloatSeed(32767.5f, 0, 0),
        FloatSeed(-32768.5f, 1, 0), FloatSeed(1234567.0f, 3, 2),
    };
    // clang-format on
    n = 0;
    // n was reset above, so these files are also named from 1.
    for (const QByteArray& bytes : floats)
        Write(root + QStringLiteral("/number_text"), QString::number(++n), bytes);
    return 0;
}
