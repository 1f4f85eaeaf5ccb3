// The picture loader over every kind the Open dialog offers, and over damaged and
// hostile files.

#include "AllocationRecorder.h"
#include "MetafileFixtures.h"
#include "RasterFixtures.h"

#include "platform/Failure.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/MetafilePicture.h"
#include "platform/qt/PictureLoader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fixtures;
using platform::Failure;
using platform::PictureKind;
using platform::qt::AsQtPicture;
using platform::qt::QtPictureLoader;

namespace {

class PictureFiles {
public:
    std::string Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path.toStdString();
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The centre of each quadrant, and its outermost corner pixel when the format is exact.
void ExpectQuadrants(const QImage& image, const Quadrants& expected, int tolerance)
{
    const int w = image.width(), h = image.height();
    const QPoint centres[] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
    const QPoint corners[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (std::size_t q = 0; q < 4; ++q) {
        EXPECT_LE(Distance(image.pixel(centres[q]), expected[q]), tolerance)
            << "quadrant " << q << " is " << std::hex << image.pixel(centres[q]);
        if (tolerance == 0) {
            EXPECT_EQ(image.pixel(corners[q]) & 0xFFFFFF, expected[q] & 0xFFFFFF) << "corner of quadrant " << q;
        }
    }
}

// The grey levels the fixture's writer stored for each colour.
Quadrants Grey(const Quadrants& colours)
{
    Quadrants grey{};
    for (std::size_t i = 0; i < 4; ++i) {
        QImage one(1, 1, QImage::Format_RGB32);
        one.setPixel(0, 0, colours[i]);
        grey[i] = one.convertToFormat(QImage::Format_Grayscale8).pixel(0, 0);
    }
    return grey;
}

struct RasterCase {
    const char* name;
    QString fileName;
    QByteArray bytes;
    QSize size;
    Quadrants colours;
    int tolerance;
};

std::vector<RasterCase> RasterCases()
{
    const QImage photo = QuadrantImage(64, 48);
    const QByteArray jpeg = Jpeg(photo, JpegKind::Baseline);
    // Orientation 2 mirrors the picture left to right, 3 turns it half round, 4 mirrors it
    // top to bottom, 5 flips it over its main diagonal, 6 turns it a quarter clockwise,
    // 7 flips it over the other diagonal and 8 turns it a quarter back.
    const Quadrants turned2{Colours[1], Colours[0], Colours[3], Colours[2]};
    const Quadrants turned3{Colours[3], Colours[2], Colours[1], Colours[0]};
    const Quadrants turned4{Colours[2], Colours[3], Colours[0], Colours[1]};
    const Quadrants turned5{Colours[0], Colours[2], Colours[1], Colours[3]};
    const Quadrants turned7{Colours[3], Colours[1], Colours[2], Colours[0]};
    const Quadrants turned6{Colours[2], Colours[0], Colours[3], Colours[1]};
    const Quadrants turned8{Colours[1], Colours[3], Colours[0], Colours[2]};
    constexpr int jpegTolerance = 24;
    return {
        {"bmp 1 bit", "a.bmp", Bmp(16, 12, 1), {16, 12}, BmpColours(1), 0},
        {"bmp 4 bit", "a.bmp", Bmp(16, 12, 4), {16, 12}, Colours, 0},
        {"bmp 8 bit", "a.bmp", Bmp(16, 12, 8), {16, 12}, Colours, 0},
        {"bmp 4 bit RLE", "a.bmp", Bmp(16, 12, 4, BmpCompression::Rle4), {16, 12}, Colours, 0},
        {"bmp 8 bit RLE", "a.bmp", Bmp(16, 12, 8, BmpCompression::Rle8), {16, 12}, Colours, 0},
        // Five bits a channel: full intensity reads as 248, as GDI shows it.
        {"bmp 16 bit", "a.bmp", Bmp(16, 12, 16), {16, 12}, Colours, 7},
        {"bmp 24 bit", "a.bmp", Bmp(16, 12, 24), {16, 12}, Colours, 0},
        {"bmp 32 bit", "a.bmp", Bmp(16, 12, 32), {16, 12}, Colours, 0},
        {"bmp top-down", "a.bmp", Bmp(16, 12, 24, BmpCompression::None, true), {16, 12}, Colours, 0},
        {"dib with file header", "a.dib", Bmp(16, 12, 8), {16, 12}, Colours, 0},
        {"packed dib 24 bit", "a.dib", Bmp(16, 12, 24, BmpCompression::None, false, false), {16, 12}, Colours, 0},
        {"packed dib 8 bit", "a.dib", Bmp(16, 12, 8, BmpCompression::None, false, false), {16, 12}, Colours, 0},
        {"gif first frame", "a.gif", Gif(16, 12), {16, 12}, Colours, 0},
        {"jpeg baseline", "a.jpg", jpeg, {64, 48}, Colours, jpegTolerance},
        {"jpeg progressive", "a.jpg", Jpeg(photo, JpegKind::Progressive), {64, 48}, Colours, jpegTolerance},
        {"jpeg grey", "a.jpg", Jpeg(photo, JpegKind::Grey), {64, 48}, Grey(Colours), jpegTolerance},
        {"jpeg cmyk", "a.jpg", CmykJpeg(64, 48), {64, 48}, Colours, jpegTolerance},
        {"jpeg exif 2", "a.jpg", WithExifOrientation(jpeg, 2), {64, 48}, turned2, jpegTolerance},
        {"jpeg exif 3", "a.jpg", WithExifOrientation(jpeg, 3), {64, 48}, turned3, jpegTolerance},
        {"jpeg exif 4", "a.jpg", WithExifOrientation(jpeg, 4), {64, 48}, turned4, jpegTolerance},
        {"jpeg exif 5", "a.jpg", WithExifOrientation(jpeg, 5), {48, 64}, turned5, jpegTolerance},
        {"jpeg exif 6", "a.jpg", WithExifOrientation(jpeg, 6), {48, 64}, turned6, jpegTolerance},
        {"jpeg exif 7", "a.jpg", WithExifOrientation(jpeg, 7), {48, 64}, turned7, jpegTolerance},
        {"jpeg exif 8", "a.jpg", WithExifOrientation(jpeg, 8), {48, 64}, turned8, jpegTolerance},
        {"ico largest image", "a.ico", Icon(1, {16, 48, 32}, 48), {48, 48}, Colours, 0},
        {"cur largest image", "a.cur", Icon(2, {32, 64, 16}, 64), {64, 64}, Colours, 0},
        {"ico with a PNG image", "a.ico", Icon(1, {16, 256, 32}, 256, true), {256, 256}, Colours, 0},
        {"png", "a.png", Encoded(QuadrantImage(16, 12), "png"), {16, 12}, Colours, 0},
        {"tiff", "a.tif", Encoded(QuadrantImage(16, 12), "tiff"), {16, 12}, Colours, 0},
        {"webp", "a.webp", Encoded(QuadrantImage(16, 12), "webp"), {16, 12}, Colours, 0},
        // The name's extension does not decide: the content does.
        {"jpeg named .bmp", "a.bmp", jpeg, {64, 48}, Colours, jpegTolerance},
    };
}

struct HugeCase {
    const char* name;
    QString fileName;
    QByteArray bytes;
};

std::vector<HugeCase> HugeCases()
{
    return {
        {"bmp", "h.bmp", HugeBmp(true)},
        {"packed dib", "h.dib", HugeBmp(false)},
        {"gif", "h.gif", HugeGif()},
        {"jpeg", "h.jpg", HugeJpeg()},
        {"png", "h.png", HugePng()},
        {"tiff", "h.tif", HugeTiff()},
        {"webp", "h.webp", HugeWebp()},
        {"ico", "h.ico", HugeIcon(1)},
        {"cur", "h.cur", HugeIcon(2)},
        {"wmf", "h.wmf", WmfWriter().Window(0, 0, 100, 100).Finish(QRect(0, 0, 30000, 30000), 48)},
        {"wmf window", "h.wmf", WmfWriter().MapMode(8).Window(0, 0, 30000, 30000).Finish()},
        {"emf", "h.emf", EmfWriter(QRect(0, 0, 100, 100), QRect(0, 0, 1587500, 1587500)).Finish()},
    };
}

} // namespace

TEST(PictureLoaderTest, EveryRasterKindOpensUprightAtItsTrueSize)
{
    PictureFiles files;
    QtPictureLoader loader;
    for (const RasterCase& c : RasterCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const auto picture = loader.Load(files.Write(c.fileName, c.bytes));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Kind(), PictureKind::Bitmap);
        ASSERT_EQ(QSize(picture->Width(), picture->Height()), c.size);
        ExpectQuadrants(AsQtPicture(*picture).ToImage(), c.colours, c.tolerance);
    }
}

TEST(PictureLoaderTest, NoPathGivesAnEmptyPicture)
{
    const auto picture = QtPictureLoader().Load("");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 0);
    EXPECT_EQ(picture->Height(), 0);
}

TEST(PictureLoaderTest, MetafilesOpenAtTheirNaturalSizeAt96PixelsPerInch)
{
    struct Case {
        const char* name;
        QString fileName;
        QByteArray bytes;
        QSize size;
    };
    const Case cases[] = {
        {"wmf placeable", "a.wmf", TestWmf(true), {200, 100}},
        {"wmf window extent", "a.wmf", TestWmf(false), {200, 100}},
        {"wmf placeable 1440 units per inch",
         "a.wmf",
         WmfWriter()
             .Window(0, 0, 2880, 1440)
             .Brush(qRgb(255, 0, 0))
             .Rectangle(0, 0, 1440, 1440)
             .Finish(QRect(0, 0, 2880, 1440), 1440),
         {192, 96}},
        {"wmf window in twips",
         "a.wmf",
         WmfWriter().MapMode(6).Window(0, 0, 2880, 1440).Brush(qRgb(255, 0, 0)).Rectangle(0, 0, 1440, 1440).Finish(),
         {192, 96}},
        {"emf", "a.emf", TestEmf(), {200, 100}},
    };
    PictureFiles files;
    QtPictureLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = loader.Load(files.Write(c.fileName, c.bytes));
        EXPECT_EQ(picture->Kind(), PictureKind::Metafile);
        EXPECT_EQ(QSize(picture->Width(), picture->Height()), c.size);
    }
}

TEST(PictureLoaderTest, MetafilesAreDrawnAfreshAtEverySize)
{
    PictureFiles files;
    QtPictureLoader loader;
    for (const auto& [name, bytes] : {std::pair{"wmf", TestWmf(true)}, std::pair{"emf", TestEmf()}}) {
        SCOPED_TRACE(name);
        const auto picture = loader.Load(files.Write(QStringLiteral("a.") + name, bytes));
        const auto& metafile = AsQtPicture(*picture);
        for (const int scale : {1, 2}) {
            const QImage image = metafile.ToImage(QSize(200 * scale, 100 * scale));
            ASSERT_EQ(image.size(), QSize(200 * scale, 100 * scale));
            // Red left half, white top right, blue triangle bottom right.
            EXPECT_LE(Distance(image.pixel(50 * scale, 50 * scale), qRgb(255, 0, 0)), 2);
            EXPECT_LE(Distance(image.pixel(120 * scale, 20 * scale), qRgb(255, 255, 255)), 2);
            EXPECT_LE(Distance(image.pixel(185 * scale, 85 * scale), qRgb(0, 0, 255)), 2);
        }
        // A stretched copy would repeat every row twice; a fresh drawing of the slanted
        // edge changes from one row to the next.
        const QImage doubled = metafile.ToImage(QSize(400, 200));
        int differingPairs = 0;
        for (int y = 40; y < 180; y += 2)
            differingPairs += doubled.copy(0, y, 400, 1) != doubled.copy(0, y + 1, 400, 1);
        EXPECT_GT(differingPairs, 30);
    }
}

// Our drawing on white, as a viewer shows it.
QImage OnWhite(const QImage& image)
{
    QImage white(image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter(&white).drawImage(0, 0, image);
    return white;
}

// ImageMagick's drawing of the file (libwmf's player under ImageMagick's own drawing),
// stretched to size: a renderer this team did not write. Drawn at four times 96 dots per
// inch and brought down, so its edges are smoothed as ours are; a WMF without a placeable
// header comes out square from libwmf, hence the stretch.
QImage ImageMagickDrawing(const std::string& path, QSize size)
{
    QProcess convert;
    convert.start(QStringLiteral("convert"),
                  {QStringLiteral("-density"), QStringLiteral("384"), QString::fromStdString(path),
                   QStringLiteral("-background"), QStringLiteral("white"), QStringLiteral("-alpha"),
                   QStringLiteral("remove"), QStringLiteral("-resize"),
                   QStringLiteral("%1x%2!").arg(size.width()).arg(size.height()), QStringLiteral("png:-")});
    if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
        return {};
    return QImage::fromData(convert.readAllStandardOutput(), "png").convertToFormat(QImage::Format_RGB32);
}

// The share of pixels whose colours differ by at most 48 in every channel.
double Agreement(const QImage& ours, const QImage& theirs)
{
    if (ours.size() != theirs.size() || ours.isNull())
        return 0;
    qint64 same = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            same += Distance(ours.pixel(x, y), theirs.pixel(x, y)) <= 48;
    return double(same) / (qint64(ours.width()) * ours.height());
}

// Rows of the colour in one column, within the span of rows given.
int Thickness(const QImage& image, int x, int fromY, int toY, QRgb colour)
{
    int rows = 0;
    for (int y = fromY; y <= toY; ++y)
        rows += Distance(image.pixel(x, y), colour) <= 64;
    return rows;
}

// The share of a's pixels in one of the pen colours that have a pixel of the same colour in
// b at most a pixel away.
double PenPixelsMatched(const QImage& a, const QImage& b, std::initializer_list<QRgb> pens)
{
    int inA = 0, matched = 0;
    for (int y = 1; y + 1 < a.height(); ++y)
        for (int x = 1; x + 1 < a.width(); ++x)
            for (const QRgb pen : pens) {
                if (Distance(a.pixel(x, y), pen) > 48)
                    continue;
                ++inA;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = Distance(b.pixel(x + dx, y + dy), pen) <= 48;
                matched += near;
            }
    return inA > 1000 ? double(matched) / inA : 0.0;
}

const char* OrderName(WindowOrder order)
{
    return order == WindowOrder::MapModeFirst ? "map mode first" : "window first";
}

TEST(PictureLoaderTest, WmfWindowRecordsMapAsWindowsDoesInAnyOrder)
{
    // Fills only: where two renderers agree, bar a band of smoothing along each edge
    // (about 1.5% of this picture). A wrong scale or origin moves whole shapes and turns a
    // quarter of the picture or more.
    PictureFiles files;
    QtPictureLoader loader;
    for (const WindowOrder order : {WindowOrder::MapModeFirst, WindowOrder::WindowFirst})
        for (const bool placeable : {true, false}) {
            SCOPED_TRACE(std::string(OrderName(order)) + (placeable ? ", placeable" : ", window only"));
            const std::string path = files.Write("mapped.wmf", MappedWmf(order, placeable));
            const auto picture = loader.Load(path);
            ASSERT_EQ(QSize(picture->Width(), picture->Height()), QSize(300, 225));
            const QImage ours = OnWhite(AsQtPicture(*picture).ToImage());
            EXPECT_LE(Distance(ours.pixel(80, 70), qRgb(255, 0, 0)), 2) << "red ellipse";
            EXPECT_LE(Distance(ours.pixel(220, 155), qRgb(0, 128, 0)), 2) << "green ellipse";
            EXPECT_LE(Distance(ours.pixel(265, 30), qRgb(0, 0, 255)), 2) << "blue triangle";
            EXPECT_LE(Distance(ours.pixel(295, 220), qRgb(255, 255, 200)), 2) << "ground, far corner";
            EXPECT_LE(Distance(ours.pixel(150, 10), qRgb(255, 255, 200)), 2) << "ground between the shapes";
            const QImage theirs = ImageMagickDrawing(path, ours.size());
            ASSERT_FALSE(theirs.isNull()) << "ImageMagick's convert, with its WMF reader, is needed";
            EXPECT_GE(Agreement(ours, theirs), 0.97);
            // Zoomed, the same drawing at twice the size.
            const QImage doubled = OnWhite(AsQtPicture(*picture).ToImage(QSize(600, 450)));
            EXPECT_LE(Distance(doubled.pixel(440, 310), qRgb(0, 128, 0)), 2);
            EXPECT_LE(Distance(doubled.pixel(590, 440), qRgb(255, 255, 200)), 2);
        }
}

TEST(PictureLoaderTest, MetafilePensAreDrawnAtTheirLogicalWidth)
{
    // A pen 8 units wide draws 8 pixels at the natural size and 16 at twice it; one 3
    // units wide, 3 and 6. Give or take a pixel of smoothing on each side.
    struct Case {
        const char* name;
        const char* fileName;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"emf", "pens.emf", PenEmf()},
        {"wmf", "pens.wmf", PenWmf()},
    };
    const QRgb green = qRgb(0, 100, 0), navy = qRgb(0, 0, 128);
    PictureFiles files;
    QtPictureLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.Write(c.fileName, c.bytes);
        const auto picture = loader.Load(path);
        for (const int scale : {1, 2}) {
            SCOPED_TRACE(scale);
            const QImage image = OnWhite(AsQtPicture(*picture).ToImage(QSize(300 * scale, 225 * scale)));
            EXPECT_NEAR(Thickness(image, 150 * scale, 160 * scale, 200 * scale, green), 8 * scale, 1.5);
            EXPECT_NEAR(Thickness(image, 80 * scale, 5 * scale, 35 * scale, navy), 3 * scale, 1.5);
        }
        // ImageMagick (libwmf) draws the same picture, written as a WMF. The two put a line's
        // centre up to a pixel apart, so a pen pixel of either drawing counts as matched
        // when the other has one within a pixel of it.
        const QImage ours = OnWhite(AsQtPicture(*picture).ToImage());
        const QImage theirs = ImageMagickDrawing(files.Write("twin.wmf", PenWmf()), ours.size());
        ASSERT_FALSE(theirs.isNull()) << "ImageMagick's convert, with its WMF reader, is needed";
        EXPECT_GE(PenPixelsMatched(ours, theirs, {green, navy}), 0.97) << "ours on theirs";
        EXPECT_GE(PenPixelsMatched(theirs, ours, {green, navy}), 0.97) << "theirs on ours";
        EXPECT_GE(Agreement(ours, theirs), 0.95);
    }
}

TEST(PictureLoaderTest, WmfTextIsDrawnInItsFontAtEverySize)
{
    PictureFiles files;
    WmfWriter wmf;
    wmf.Window(0, 0, 400, 200).NullPen().Brush(qRgb(255, 255, 255)).Rectangle(0, 0, 400, 200);
    wmf.Font(40, "DejaVu Sans", 700).Text(20, 100, "Tessamark");
    const auto picture = QtPictureLoader().Load(files.Write("text.wmf", wmf.Finish(QRect(0, 0, 400, 200))));
    // Dark pixels stand only where the word is: above its baseline, from its start.
    auto inked = [](const QImage& image, const QRect& box) {
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                count += qGray(image.pixel(x, y)) < 96;
        return count;
    };
    const QImage natural = AsQtPicture(*picture).ToImage();
    const int word = inked(natural, QRect(20, 60, 300, 42));
    EXPECT_GT(word, 500);
    EXPECT_EQ(inked(natural, QRect(0, 0, 400, 55)) + inked(natural, QRect(0, 110, 400, 90)), 0);
    // Twice the size, four times the ink, give or take the glyphs' hinting.
    const int doubled = inked(AsQtPicture(*picture).ToImage(QSize(800, 400)), QRect(40, 120, 600, 84));
    EXPECT_NEAR(double(doubled) / word, 4.0, 0.8);
}

TEST(PictureLoaderTest, BitmapsInsideAWmfStandUprightInTheirPlace)
{
    PictureFiles files;
    WmfWriter wmf;
    wmf.Window(0, 0, 200, 100).NullPen().Brush(qRgb(0, 0, 0)).Rectangle(0, 0, 200, 100);
    wmf.StretchDib(QRect(40, 20, 80, 60), 16, 12, Bmp(16, 12, 24, BmpCompression::None, false, false));
    const auto picture = QtPictureLoader().Load(files.Write("dib.wmf", wmf.Finish(QRect(0, 0, 200, 100))));
    const QImage image = AsQtPicture(*picture).ToImage();
    // The bitmap's quadrants at the centres of the destination's quarters; black around it.
    const QPoint centres[] = {{60, 35}, {100, 35}, {60, 65}, {100, 65}};
    for (std::size_t q = 0; q < 4; ++q)
        EXPECT_LE(Distance(image.pixel(centres[q]), Colours[q]), 2) << "quadrant " << q;
    EXPECT_LE(Distance(image.pixel(20, 50), qRgb(0, 0, 0)), 2);
    EXPECT_LE(Distance(image.pixel(150, 50), qRgb(0, 0, 0)), 2);
}

TEST(PictureLoaderTest, WmfPiesRunCounterClockwiseFromStartToEnd)
{
    PictureFiles files;
    WmfWriter wmf;
    wmf.Window(0, 0, 200, 100).NullPen().Brush(qRgb(255, 255, 255)).Rectangle(0, 0, 200, 100);
    // A pie in the left square from three o'clock to twelve: its top-right quarter. A
    // chord in the right circle from twelve o'clock round to three: all of the circle but
    // the segment beyond the straight line from twelve to three.
    wmf.Brush(qRgb(255, 0, 0)).Record(0x081A, {0, 50, 50, 100, 100, 100, 0, 0});
    wmf.Brush(qRgb(0, 0, 255)).Record(0x0830, {50, 200, 0, 150, 100, 200, 0, 100});
    const auto picture = QtPictureLoader().Load(files.Write("pie.wmf", wmf.Finish(QRect(0, 0, 200, 100))));
    const QImage image = AsQtPicture(*picture).ToImage();
    EXPECT_LE(Distance(image.pixel(70, 30), qRgb(255, 0, 0)), 2);
    for (const QPoint p : {QPoint(30, 30), QPoint(30, 70), QPoint(70, 70)})
        EXPECT_LE(Distance(image.pixel(p), qRgb(255, 255, 255)), 2) << p.x() << "," << p.y();
    EXPECT_LE(Distance(image.pixel(182, 18), qRgb(255, 255, 255)), 2) << "cut off by the chord";
    for (const QPoint p : {QPoint(130, 30), QPoint(130, 70), QPoint(170, 70), QPoint(165, 35)})
        EXPECT_LE(Distance(image.pixel(p), qRgb(0, 0, 255)), 2) << p.x() << "," << p.y();
}

TEST(PictureLoaderTest, AClipRectangleLimitsWhatAMetafileDraws)
{
    // White everywhere, then red over everything with the clip set to the top-left
    // quarter (0, 0)-(100, 50): only that quarter turns red.
    QByteArray clipRect;
    for (const int v : {0, 0, 100, 50}) {
        const auto le = qToLittleEndian(qint32(v));
        clipRect.append(reinterpret_cast<const char*>(&le), 4);
    }
    EmfWriter emf(QRect(0, 0, 200, 100));
    emf.NullPen().Brush(qRgb(255, 255, 255)).Rectangle(0, 0, 200, 100);
    emf.Record(30, clipRect); // EMR_INTERSECTCLIPRECT
    emf.Brush(qRgb(255, 0, 0)).Rectangle(0, 0, 200, 100);

    WmfWriter wmf;
    wmf.Window(0, 0, 200, 100).NullPen().Brush(qRgb(255, 255, 255)).Rectangle(0, 0, 200, 100);
    wmf.Record(0x0416, {50, 100, 0, 0}); // INTERSECTCLIPRECT: bottom, right, top, left
    wmf.Brush(qRgb(255, 0, 0)).Rectangle(0, 0, 200, 100);

    PictureFiles files;
    QtPictureLoader loader;
    for (const auto& [name, bytes] :
         {std::pair{"emf", emf.Finish()}, std::pair{"wmf", wmf.Finish(QRect(0, 0, 200, 100))}}) {
        SCOPED_TRACE(name);
        const QImage image = AsQtPicture(*loader.Load(files.Write(QStringLiteral("clip.") + name, bytes))).ToImage();
        EXPECT_LE(Distance(image.pixel(50, 25), qRgb(255, 0, 0)), 2);
        for (const QPoint p : {QPoint(150, 25), QPoint(50, 75), QPoint(150, 75)})
            EXPECT_LE(Distance(image.pixel(p), qRgb(255, 255, 255)), 2) << p.x() << "," << p.y();
    }
}

TEST(PictureLoaderTest, WmfHatchedBrushesDrawTheirPattern)
{
    // A rectangle filled with a blue cross hatch on white: both colours show inside it.
    // (libemf2svg fills an EMF's hatched brush with its plain colour.)
    WmfWriter wmf;
    wmf.Window(0, 0, 200, 100).NullPen().Brush(qRgb(255, 255, 255)).Rectangle(0, 0, 200, 100);
    wmf.Brush(qRgb(0, 0, 255), 2, 4).Rectangle(20, 20, 180, 80); // BS_HATCHED, HS_CROSS
    PictureFiles files;
    const auto picture = QtPictureLoader().Load(files.Write("hatch.wmf", wmf.Finish(QRect(0, 0, 200, 100))));
    const QImage image = AsQtPicture(*picture).ToImage();
    int blue = 0, white = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 170; ++x) {
            blue += Distance(image.pixel(x, y), qRgb(0, 0, 255)) <= 64;
            white += Distance(image.pixel(x, y), qRgb(255, 255, 255)) <= 64;
        }
    const int area = 40 * 140;
    EXPECT_GT(blue, area / 20) << "the hatch lines";
    EXPECT_GT(white, area / 2) << "the background between them";
    EXPECT_LE(Distance(image.pixel(10, 10), qRgb(255, 255, 255)), 2) << "nothing outside the rectangle";
}

TEST(PictureLoaderTest, AMetafilePaintsSharpOnTheSurfaceWhenStretched)
{
    PictureFiles files;
    const auto picture = QtPictureLoader().Load(files.Write("a.emf", TestEmf()));
    platform::qt::DrawingSurfaceWidget surface;
    surface.Move(0, 0, 400, 200);
    surface.PaintPicture(*picture, 400, 200);
    const QImage& bitmap = surface.Bitmap();
    EXPECT_LE(Distance(bitmap.pixel(100, 100), qRgb(255, 0, 0)), 2);
    EXPECT_LE(Distance(bitmap.pixel(370, 170), qRgb(0, 0, 255)), 2);
    EXPECT_NE(bitmap.copy(0, 100, 400, 1), bitmap.copy(0, 101, 400, 1));
}

TEST(PictureLoaderTest, DamagedFilesAreRefused)
{
    std::vector<std::pair<std::string, QByteArray>> damaged;
    damaged.emplace_back("empty", QByteArray());
    std::mt19937 random(3);
    for (int i = 0; i < 4; ++i) {
        QByteArray noise(4096, '\0');
        for (auto& b : noise)
            b = char(random());
        damaged.emplace_back("random bytes " + std::to_string(i), noise);
    }
    for (const RasterCase& c : RasterCases())
        damaged.emplace_back(std::string("truncated ") + c.name, c.bytes.left(c.bytes.size() / 2));
    damaged.emplace_back("truncated wmf", TestWmf(true).chopped(40));
    damaged.emplace_back("truncated emf", TestEmf().chopped(40));
    damaged.emplace_back("wmf header only", TestWmf(false).left(18));

    PictureFiles files;
    QtPictureLoader loader;
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        for (const QString& fileName : {QStringLiteral("x.bmp"), QStringLiteral("x.wmf")})
            EXPECT_THROW(loader.Load(files.Write(fileName, bytes)), Failure);
    }
    EXPECT_THROW(loader.Load(files.Path("missing.bmp").toStdString()), Failure);
}

TEST(PictureLoaderTest, HeadersClaimingHugeSizesAreRefusedWithoutAllocatingThem)
{
    PictureFiles files;
    QtPictureLoader loader;
    for (const HugeCase& c : HugeCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = files.Write(c.fileName, c.bytes);
        AllocationRecorder allocations;
        EXPECT_THROW(loader.Load(path), Failure);
        if (AllocationRecorder::Available()) {
            EXPECT_LT(allocations.Largest(), std::size_t(64) << 20) << "refused only after a large allocation";
        }
    }
}

TEST(PictureLoaderTest, APictureOf250MegapixelsOpens)
{
    // A scanner's sheet: 20000 x 12500 pixels, a gigabyte once decoded, which Qt's own
    // decoding limit would refuse.
    PictureFiles files;
    const auto picture = QtPictureLoader().Load(files.Write("scan.png", BlackPng(20000, 12500)));
    ASSERT_EQ(picture->Width(), 20000);
    ASSERT_EQ(picture->Height(), 12500);
    EXPECT_EQ(AsQtPicture(*picture).ToImage().pixel(19999, 12499) & 0xFFFFFF, 0u);
}

TEST(PictureLoaderTest, AJpegLargeEnoughForPagesOfItsOwnDecodesAsDjpegDoes)
{
    // From 16 MB of pixels a JPEG is decoded into a mapping of its own, on huge pages and
    // filled ahead by a second thread; an odd width leaves its last page part-used. The
    // file is written by cjpeg and read back by djpeg, libjpeg-turbo's own programs, and
    // every pixel must be theirs.
    PictureFiles files;
    const int width = 2731, height = 1601;
    QImage noise(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(int(random() & 255), (x + y) & 255, int(random() & 63) + y % 192);
    }
    const std::string ppm = files.Write("noise.ppm", {});
    ASSERT_TRUE(noise.save(QString::fromStdString(ppm), "PPM"));
    for (const char* sampling : {"2x2", "1x1"}) {
        SCOPED_TRACE(sampling);
        const QString jpeg = QString::fromStdString(ppm) + sampling + ".jpg", theirs = jpeg + ".ppm";
        ASSERT_EQ(QProcess::execute(
                      "cjpeg", {"-quality", "85", "-sample", sampling, "-outfile", jpeg, QString::fromStdString(ppm)}),
                  0)
            << "libjpeg-turbo-progs is part of the set-up";
        ASSERT_EQ(QProcess::execute("djpeg", {"-ppm", "-outfile", theirs, jpeg}), 0);
        const auto picture = QtPictureLoader().Load(jpeg.toStdString());
        ASSERT_EQ(QSize(picture->Width(), picture->Height()), QSize(width, height));
        const QImage ours = AsQtPicture(*picture).ToImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(ours == QImage(theirs).convertToFormat(QImage::Format_RGB32));
    }
}

TEST(PictureLoaderTest, AFailingHelperCostsOnlyThePicture)
{
    PictureFiles files;
    const std::string wmf = files.Write("a.wmf", TestWmf(true));
    auto script = [&](const QString& name, const QByteArray& body) {
        const std::string path = files.Write(name, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return QString::fromStdString(path);
    };
    struct Case {
        const char* name;
        QString helper;
    };
    const Case cases[] = {
        {"crashes", script("crash.sh", "cat >/dev/null; kill -SEGV $$")},
        {"hangs", script("hang.sh", "exec sleep 60")},
        {"stops short", script("short.sh", "cat >/dev/null; head -c 1000 /dev/zero; exit 0")},
        {"says too much", script("long.sh", "cat >/dev/null; head -c 80004 /dev/zero; exit 0")},
        {"fails", script("fail.sh", "cat >/dev/null; exit 4")},
        {"is missing", files.Path("no-such-helper")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPictureLoader loader(c.helper, 1500);
        QElapsedTimer clock;
        clock.start();
        EXPECT_THROW(loader.Load(wmf), Failure);
        EXPECT_LT(clock.elapsed(), 15000) << "the time limit must stop a helper that hangs";
    }
}

// Offsets of the bytes inside record parameters: everything but the record headers and
// the file header, so that a scrambled file still passes our record walk and reaches
// the parsing library.
std::vector<int> ParameterBytes(const QByteArray& bytes, bool wmf)
{
    std::vector<int> offsets;
    int at = wmf ? 22 + 18 : 0;
    bool first = true;
    while (at + 8 <= bytes.size()) {
        const int size = wmf ? int(qFromLittleEndian<quint32>(bytes.constData() + at)) * 2
                             : int(qFromLittleEndian<quint32>(bytes.constData() + at + 4));
        const int header = wmf ? 6 : 8;
        if (!(first && !wmf))
            for (int i = at + header; i < at + size; ++i)
                offsets.push_back(i);
        first = false;
        at += size;
    }
    return offsets;
}

TEST(PictureLoaderTest, ScrambledMetafileRecordsGiveAPictureOrAFailureNeverACrash)
{
    PictureFiles files;
    QtPictureLoader loader;
    std::mt19937 random(11);
    int drawn = 0, refused = 0;
    for (const auto& [name, original] : {std::pair{"wmf", TestWmf(true)}, std::pair{"emf", TestEmf()}}) {
        const std::vector<int> parameters = ParameterBytes(original, std::string(name) == "wmf");
        ASSERT_GT(parameters.size(), 20u);
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
            QByteArray bytes = original;
            for (int i = 0; i < 6; ++i)
                bytes[parameters[random() % parameters.size()]] = char(random());
            try {
                const auto picture = loader.Load(files.Write(QStringLiteral("s.") + name, bytes));
                EXPECT_EQ(picture->Kind(), PictureKind::Metafile);
                EXPECT_EQ(QSize(picture->Width(), picture->Height()), QSize(200, 100));
                ++drawn;
            } catch (const Failure&) {
                ++refused;
            }
        }
    }
    EXPECT_EQ(drawn + refused, 16);
}

// ---------------------------------------------------------------------------------------
// Raster files found by fuzzing, long sides, names and kinds of file the loader meets.

namespace {

QString FuzzFixture(const char* name) { return QStringLiteral(TESSAMARK_TEST_FIXTURES "/fuzz/") + QLatin1String(name); }

// Writes bytes under a name given as raw bytes, which QFile could not name.
std::string WriteRaw(const std::string& path, const QByteArray& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
    ::close(fd);
    return path;
}

std::string Reason(const std::function<void()>& load)
{
    try {
        load();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

} // namespace

// Hostile metafiles found by fuzzing, kept as found. Each must be refused or drawn by the
// helper (its own exit status: drawn or refused, never a crash or the deadline's kill)
// within 2 s of processor time and 256 MB.
namespace {

struct FuzzFoundMetafile {
    const char* file;
    const char* fault; // what it did before
};

constexpr FuzzFoundMetafile FuzzFoundMetafiles[] = {
    {"emf-rsvg-text-panic.emf", "librsvg aborted on a font size beyond its layout units"},
    {"emf-text-huge-transform-hang.emf", "cairo spun past the deadline on a 1e22 world transform"},
    {"emf-dashed-arc-900MB.emf", "a fine dash along an arc a billion pixels long took 0.9 GB"},
    {"wmf-stretched-text-glyph-crash.wmf", "Qt's glyph cache crashed on text stretched far out of shape"},
    {"emf-text-after-held-fonts-fontconfig-abort.emf",
     "libemf2svg tore fontconfig down under fonts held elsewhere in the process, which aborted"},
};

#if !defined(__SANITIZE_ADDRESS__)
long OwnPeakKilobytes()
{
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    return used.ru_maxrss;
}
#endif

struct HelperOutcome {
    bool exited = false;
    int status = -1, signal = 0;
    double processorSeconds = 0;
    long peakKilobytes = 0;
    qint64 outputBytes = 0;
};

// The helper run on its own, so that its exit, processor time and peak memory are its
// own and not those of every child this test process has had. With an area, only that
// part of the drawing, as a zoomed surface asks for it.
HelperOutcome RunHelper(const QByteArray& input, int width, int height, std::optional<QRect> area = std::nullopt)
{
    QTemporaryFile output;
    int pipeEnds[2];
    if (!output.open() || pipe(pipeEnds) != 0)
        return {};
    const std::string helper = platform::qt::DefaultMetafileHelperPath().toStdString();
    const std::string outputPath = output.fileName().toStdString(), w = std::to_string(width),
                      h = std::to_string(height);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words{helper, w, h};
    if (area)
        for (const int value : {area->x(), area->y(), area->width(), area->height()})
            words.push_back(std::to_string(value));
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[0]);
    if (spawned != 0) {
        close(pipeEnds[1]);
        return {};
    }
    for (qint64 written = 0; written < input.size();) {
        const ssize_t n = write(pipeEnds[1], input.constData() + written, std::size_t(input.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    close(pipeEnds[1]);
    int status = 0;
    rusage used{};
    if (wait4(pid, &status, 0, &used) != pid)
        return {};
    HelperOutcome outcome;
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.processorSeconds =
        double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
    outcome.peakKilobytes = used.ru_maxrss;
    outcome.outputBytes = QFileInfo(output.fileName()).size();
    return outcome;
}

QByteArray Fixture(const QString& name)
{
    QFile file(QStringLiteral(TESSAMARK_TEST_FIXTURES "/fuzz/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PictureLoaderTest, RasterFilesFoundByFuzzingAreRefusedBeforeTheyAreDecoded)
{
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        // 2147483647 x 2147483647 at 32 bits: the completeness check's product left 64 bits.
        {"bmp-rowbytes-overflow.bmp", "the picture is larger than this program can show"},
        // CMYK, 3584 x 65024: was decoded whole (910 MB) before its height was refused.
        {"jpeg-cmyk-3584x65024-slow.jpg", "the picture is larger than this program can show"},
        // 40 bytes: a 4095 x 60000 logical screen, which Qt's reader allocated whole (983 MB)
        // before its small first frame was read.
        {"gif-screen-4095x60000-allocates-1gb.gif", "the picture is larger than this program can show"},
        // 100 x 100 in run-length codes that stop after one run: Qt's decoder showed it
        // black.
        {"bmp-rle8-cut-short.bmp", "the file is cut short"},
    };
    QtPictureLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AllocationRecorder allocations;
        EXPECT_EQ(Reason([&] { loader.Load(FuzzFixture(c.file).toStdString()); }), c.reason);
        if (AllocationRecorder::Available()) {
            EXPECT_LT(allocations.Largest(), std::size_t(64) << 20);
        }
    }
}

TEST(PictureLoaderTest, ARunLengthBitmapIsRefusedWhereverItIsCutShort)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // ImageMagick's writer mixes runs with pixels given as they are.
    QProcess convert;
    convert.start(QStringLiteral("convert"),
                  {"-size", "37x23", "plasma:fractal", "-colors", "16", "-compress", "RLE", "bmp3:-"});
    ASSERT_TRUE(convert.waitForFinished(30000) && convert.exitCode() == 0) << "ImageMagick's convert is needed";
    const Case cases[] = {
        {"ImageMagick's 8-bit", convert.readAllStandardOutput()},
        {"8-bit", Bmp(16, 12, 8, BmpCompression::Rle8)},
        {"4-bit", Bmp(16, 12, 4, BmpCompression::Rle4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(qFromLittleEndian<quint32>(c.bytes.constData() + 30), c.name[0] == '4' ? 2u : 1u) << "run-length";
        EXPECT_NO_THROW(platform::qt::DecodeRasterPicture(c.bytes));
        // Every cut that loses codes of the last row is refused, however it falls
        // between runs, pixels, row ends and the final mark.
        const qsizetype codesStart = qFromLittleEndian<quint32>(c.bytes.constData() + 10);
        std::vector<qsizetype> notRefused; // lengths taken, or refused for another reason
        for (qsizetype length = codesStart; length <= c.bytes.size() - 3; ++length)
            if (Reason([&] { platform::qt::DecodeRasterPicture(c.bytes.left(length)); }) != "the file is cut short")
                notRefused.push_back(length);
        EXPECT_EQ(notRefused, std::vector<qsizetype>{}) << "of " << c.bytes.size() << " bytes";
    }
}

TEST(PictureLoaderTest, APictureWithASideTheSurfaceCannotShowIsRefusedFromItsHeader)
{
    // Few pixels each, so only the side can refuse them; the tall PNG would take 160 MB
    // once decoded, which proves the refusal comes before the decoding.
    struct Case {
        const char* name;
        QString fileName;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"bmp wide", "w.bmp", Bmp(32768, 2, 1)},
        {"packed dib wide", "w.dib", Bmp(32768, 2, 1, BmpCompression::None, false, false)},
        {"gif wide", "w.gif", Gif(40000, 2)},
        {"jpeg wide", "w.jpg", Jpeg(QuadrantImage(40000, 8), JpegKind::Baseline)},
        {"png tall", "t.png", BlackPng(1000, 40000)},
        {"tiff wide", "w.tif", Encoded(QuadrantImage(40000, 2), "tiff")},
    };
    PictureFiles files;
    QtPictureLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const std::string path = files.Write(c.fileName, c.bytes);
        AllocationRecorder allocations;
        EXPECT_EQ(Reason([&] { loader.Load(path); }), "the picture is larger than this program can show");
        if (AllocationRecorder::Available()) {
            EXPECT_LT(allocations.Largest(), std::size_t(64) << 20);
        }
    }
    // The longest side the surface shows still opens.
    const auto widest = loader.Load(files.Write("widest.bmp", Bmp(32767, 2, 1)));
    EXPECT_EQ(widest->Width(), 32767);
}

TEST(PictureLoaderTest, ANameThatIsNotUtf8OpensByItsBytes)
{
    // "café.bmp" from a Latin-1 folder: é is the single byte 0xE9.
    QTemporaryDir dir;
    const std::string path = WriteRaw(dir.path().toStdString() + "/caf\xE9.bmp", Bmp(16, 12, 24));
    const auto picture = QtPictureLoader().Load(path);
    EXPECT_EQ(QSize(picture->Width(), picture->Height()), QSize(16, 12));
    ::unlink(path.c_str()); // QTemporaryDir cannot see the name to remove it
}

TEST(PictureLoaderTest, AnythingButARegularFileIsRefusedWithoutReadingIt)
{
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("pipe.bmp").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Should the loader wait for a writer, this one comes after five seconds, so that the
    // test fails on its clock instead of hanging.
    std::atomic<bool> done = false;
    std::thread writer([&fifo, &done] {
        for (int i = 0; i < 100 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"fifo", fifo, "it is not a regular file"},
        {"character device", "/dev/zero", "it is not a regular file"},
        {"folder", dir.path().toStdString(), "it is a folder, not a file"},
        {"missing", dir.filePath("missing.bmp").toStdString(), "no such file or directory"},
    };
    QtPictureLoader loader;
    QElapsedTimer clock;
    clock.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reason([&] { loader.Load(c.path); }), c.reason);
    }
    EXPECT_LT(clock.elapsed(), 4000) << "the FIFO held the loader until a writer came";
    done = true;
    writer.join();
}

TEST(PictureLoaderTest, WhileTheHelperDrawsTheWindowsRunAndShowTheHourglassButTakeNoInput)
{
    PictureFiles files;
    // The real helper, late by 0.4 s.
    const std::string helper = files.Write(
        "slow.sh", "#!/bin/sh\nsleep 0.4\nexec '" + platform::qt::DefaultMetafileHelperPath().toUtf8() + "' \"$@\"\n");
    QFile::setPermissions(QString::fromStdString(helper), QFile::ReadOwner | QFile::ExeOwner);
    QtPictureLoader loader(QString::fromStdString(helper), 10'000);
    const std::string wmf = files.Write("a.wmf", TestWmf(true));
    const auto picture = loader.Load(wmf);
    platform::qt::DrawingSurfaceWidget surface;
    surface.Move(0, 0, 400, 200);

    QPushButton button;
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });

    const std::pair<const char*, std::function<void()>> drawings[] = {
        {"open", [&] { loader.Load(wmf); }},
        {"paste", [&] { loader.FromBytes(TestWmf(false)); }},
        {"zoom", [&] { surface.PaintPicture(*picture, 400, 200); }},
    };
    for (const auto& [name, draw] : drawings) {
        SCOPED_TRACE(name);
        int ticks = 0, hourglass = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            hourglass += cursor && cursor->shape() == Qt::WaitCursor;
            QTest::mouseClick(&button, Qt::LeftButton);
        });
        timer.start(20);
        draw();
        timer.stop();
        EXPECT_GT(ticks, 3) << "the event loop stood still while the helper drew";
        EXPECT_EQ(hourglass, ticks);
        EXPECT_EQ(clicks, 0) << "a click reached a window while the helper drew";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "input flows again afterwards";
}

TEST(PictureLoaderTest, MetafilesFoundByFuzzingAreRefusedOrDrawnWithinBounds)
{
    for (const FuzzFoundMetafile& c : FuzzFoundMetafiles) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.fault);
        const QByteArray bytes = Fixture(QString::fromLatin1(c.file));
        ASSERT_FALSE(bytes.isEmpty());
        const auto header =
            metafile::ReadHeader({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
        ASSERT_TRUE(header);

        // At the natural size and at the zoom's extremes (a quarter and four times): the
        // abort came only at some sizes.
        for (const auto& [width, height] :
             {std::pair{header->width / 4, header->height / 4}, std::pair{header->width, header->height},
              std::pair{header->width * 4, header->height * 4}}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            // The zoom refuses such a side ("File too big") before the helper is asked.
            if (width > platform::qt::MaxPictureSide || height > platform::qt::MaxPictureSide)
                continue;
            // The whole drawing, and the parts a zoomed surface asks for: a tile in the
            // middle and the last one, each within the same bounds.
            const QRect whole(0, 0, width, height);
            const QRect middle = QRect(width / 2 - 128, height / 2 - 128, 256, 256) & whole;
            const QRect last = QRect(width - 256, height - 256, 256, 256) & whole;
            for (const std::optional<QRect> area :
                 {std::optional<QRect>(), std::optional(middle), std::optional(last)}) {
                SCOPED_TRACE(area ? "part " + std::to_string(area->x()) + ", " + std::to_string(area->y())
                                  : std::string("whole"));
                const HelperOutcome outcome = RunHelper(bytes, width, height, area);
                ASSERT_TRUE(outcome.exited) << "the helper was killed by signal " << outcome.signal;
                EXPECT_TRUE(outcome.status == 0 || outcome.status == 4) << "exit status " << outcome.status;
                if (outcome.status == 0) {
                    const QRect drawn = area.value_or(whole);
                    EXPECT_EQ(outcome.outputBytes, qint64(drawn.width()) * drawn.height() * 4);
                }
                EXPECT_LT(outcome.processorSeconds, 2.0);
#if !defined(__SANITIZE_ADDRESS__)
                // The sanitizer's shadow memory would count here too. A child's peak starts
                // from ours (the kernel counts the address space it replaces at exec), so it
                // tells only while ours is below the limit: always so under ctest, which runs
                // each test in a process of its own.
                if (OwnPeakKilobytes() < 256L * 1024) {
                    EXPECT_LT(outcome.peakKilobytes, 256L * 1024);
                }
#endif
            }
        }

        // Through the loader: a picture of the natural size, or a refusal that is not the
        // deadline's.
        PictureFiles files;
        try {
            const auto picture = QtPictureLoader().Load(files.Write(QString::fromLatin1(c.file), bytes));
            EXPECT_EQ(QSize(picture->Width(), picture->Height()), QSize(header->width, header->height));
        } catch (const Failure& failure) {
            EXPECT_STRNE(failure.what(), "the metafile took too long to draw");
        }
    }
}
