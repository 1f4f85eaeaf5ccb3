// The tiled surface against a plain whole bitmap kept here only: long random runs of
// everything the program does to its surface, with every way of reading it compared
// pixel for pixel.

#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/LineRaster.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/SurfacePicture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using platform::DrawMode;
using platform::qt::DrawingSurfaceWidget;
using platform::qt::RasterOp;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;

// What the surface was before it was tiled: one image holding every pixel.
class WholeBitmap {
public:
    void Resize(QSize size)
    {
        QImage resized(size, QImage::Format_RGB32);
        resized.fill(kWhite);
        for (int y = 0; y < std::min(size.height(), image.height()); ++y)
            for (int x = 0; x < std::min(size.width(), image.width()); ++x)
                resized.setPixel(x, y, image.pixel(x, y));
        image = resized;
    }
    void Clear() { image.fill(kWhite); }
    void Paint(const QImage& picture, QSize target)
    {
        if (!picture.hasAlphaChannel() && target.width() >= image.width() && target.height() >= image.height()) {
            // Each pixel shows the picture pixel under its centre.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(
                        x, y,
                        picture.pixel(int((2 * qint64(x) + 1) * picture.width() / (2 * qint64(target.width()))),
                                      int((2 * qint64(y) + 1) * picture.height() / (2 * qint64(target.height())))));
        } else {
            QPainter painter(&image);
            painter.drawImage(QRect(QPoint(0, 0), target), picture);
        }
    }
    void Line(QPoint from, QPoint to, int width, DrawMode mode, QRgb colour)
    {
        platform::qt::RasterLine(image, from, to, width, mode == DrawMode::Invert ? RasterOp::Invert : RasterOp::Copy,
                                 colour);
    }

    QImage image{0, 0, QImage::Format_RGB32};
};

QImage Noise(QSize size, QImage::Format format, std::mt19937& random)
{
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = format == QImage::Format_RGB32 ? 0xFF000000u | (random() & 0xFFFFFFu) : QRgb(random());
    }
    return format == QImage::Format_ARGB32 ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : image;
}

QString Describe(const std::vector<std::string>& steps)
{
    QString text;
    for (std::size_t i = steps.size() > 12 ? steps.size() - 12 : 0; i < steps.size(); ++i)
        text += QString::fromStdString(steps[i]) + "; ";
    return text;
}

// One random run on one seed: zooms, resizes, clears, paints and lines, with a
// reading of the surface after each step.
void RandomRun(unsigned seed, int steps)
{
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return int(random() % 100) < percent; };
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::vector<QImage> pictures = {
        Noise({150, 97}, QImage::Format_RGB32, random), Noise({61, 233}, QImage::Format_RGB32, random),
        Noise({40, 30}, QImage::Format_ARGB32, random),
        Noise({77, 45}, QImage::Format_RGB32, random).convertToFormat(QImage::Format_Grayscale8)};
    constexpr double kZooms[] = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 2.5, 3, 3.5, 4};

    DrawingSurfaceWidget surface;
    WholeBitmap reference;
    surface.Move(0, 0, 300, 200);
    reference.Resize({300, 200});
    // Snapshots taken along the way, with what they showed: later drawing must not reach them.
    std::vector<std::pair<platform::PicturePtr, QImage>> kept;
    std::vector<std::string> done;

    for (int step = 0; step < steps; ++step) {
        const int kind = between(0, 99);
        const QSize now = surface.Pixels().Size();
        if (kind < 4) {
            // A zoom as the program makes it: clear, size, paint over the whole surface.
            const QImage& picture = pictures[std::size_t(between(0, 3))];
            const double zoom = kZooms[between(0, 11)];
            const QSize target(int(picture.width() * zoom), int(picture.height() * zoom));
            surface.Clear();
            surface.Move(0, 0, float(target.width()), float(target.height()));
            surface.PaintPicture(platform::qt::BitmapPicture(picture), target.width(), target.height());
            reference.Resize(target);
            reference.Clear();
            reference.Paint(picture, target);
            done.push_back("zoom " + std::to_string(target.width()) + "x" + std::to_string(target.height()));
        } else if (kind < 7) {
            const QSize to(between(1, 700), between(1, 600));
            surface.Move(0, 0, float(to.width()), float(to.height()));
            reference.Resize(to);
            done.push_back("resize " + std::to_string(to.width()) + "x" + std::to_string(to.height()));
        } else if (kind < 9) {
            surface.Clear();
            reference.Clear();
            done.push_back("clear");
        } else if (kind < 12) {
            // A paint that need not cover the surface, of any picture, over what is there.
            const QImage& picture = pictures[std::size_t(between(0, 3))];
            const QSize target(between(1, 800), between(1, 700));
            surface.PaintPicture(platform::qt::BitmapPicture(picture), target.width(), target.height());
            reference.Paint(picture, target);
            done.push_back("paint " + std::to_string(target.width()) + "x" + std::to_string(target.height()));
        } else {
            const DrawMode mode = chance(60) ? DrawMode::Invert : DrawMode::Copy;
            const int width = between(1, 8);
            const QRgb colour = 0xFF000000u | (random() & 0xFFFFFFu);
            // Ends anywhere on the surface or up to 60 pixels beyond it.
            const QPoint from(between(-60, now.width() + 60), between(-60, now.height() + 60));
            const QPoint to(between(-60, now.width() + 60), between(-60, now.height() + 60));
            surface.SetDrawMode(mode);
            surface.SetDrawWidth(width);
            surface.Line(from.x(), from.y(), to.x(), to.y(),
                         platform::Rgb(qRed(colour), qGreen(colour), qBlue(colour)));
            reference.Line(from, to, width, mode, colour);
            done.push_back(std::string(mode == DrawMode::Invert ? "invert" : "copy") + " w" + std::to_string(width)
                           + " (" + std::to_string(from.x()) + "," + std::to_string(from.y()) + ")-("
                           + std::to_string(to.x()) + "," + std::to_string(to.y()) + ")");
        }

        // A reading of the surface, each way in turn at random.
        const QImage& expected = reference.image;
        ASSERT_EQ(surface.Pixels().Size(), expected.size()) << Describe(done).toStdString();
        const int reading = between(0, 99);
        if (reading < 50) {
            // Any rectangle, as a paint event reads it, into a larger image at an offset.
            const QSize at = expected.size();
            if (at.isEmpty())
                continue;
            const QRect area = QRect(QPoint(between(0, at.width() - 1), between(0, at.height() - 1)),
                                     QPoint(between(0, at.width() - 1), between(0, at.height() - 1)))
                                   .normalized();
            QImage into(area.width() + 5, area.height() + 3, QImage::Format_RGB32);
            into.fill(0xFF123456u);
            surface.Pixels().Read(area, into, {5, 3});
            ASSERT_EQ(into.copy(5, 3, area.width(), area.height()), expected.copy(area))
                << Describe(done).toStdString();
            ASSERT_EQ(into.pixel(4, 2), 0xFF123456u) << "a read writes only its rectangle";
        } else if (reading < 80) {
            const platform::PicturePtr snapshot = surface.Image();
            ASSERT_EQ(platform::qt::AsQtPicture(*snapshot).ToImage(), expected) << Describe(done).toStdString();
            if (chance(20))
                kept.emplace_back(snapshot, expected.copy());
        } else if (reading < 95) {
            // What the screen shows.
            ASSERT_EQ(surface.grab().toImage().convertToFormat(QImage::Format_RGB32), expected)
                << Describe(done).toStdString();
        } else {
            // The whole bitmap at once, which the surface then draws into directly.
            ASSERT_EQ(surface.Bitmap(), expected) << Describe(done).toStdString();
        }
    }
    for (const auto& [snapshot, showed] : kept)
        ASSERT_EQ(platform::qt::AsQtPicture(*snapshot).ToImage(), showed) << "a snapshot changed after it was taken";
}

} // namespace

TEST(TiledSurfaceTest, RandomRunsMatchAWholeBitmapPixelForPixel)
{
    for (const unsigned seed : {1u, 20261213u, 777u})
        RandomRun(seed, 1500);
}

TEST(TiledSurfaceTest, TilesAreMadeOnlyWhereLinesGoAndAClearDropsThem)
{
    DrawingSurfaceWidget surface;
    surface.Move(0, 0, 24000, 16000); // 400% of a 24-megapixel picture
    QImage picture(6000, 4000, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    surface.PaintPicture(platform::qt::BitmapPicture(picture), 24000, 16000);
    EXPECT_EQ(surface.Pixels().TileCount(), 0);
    surface.SetDrawWidth(3);
    surface.Line(100, 100, 400, 100, 0);
    EXPECT_EQ(surface.Pixels().TileCount(), 2); // columns 0 and 1 of the first row
    surface.Line(23990, 15990, 24100, 16100, 0);
    EXPECT_EQ(surface.Pixels().TileCount(), 3);
    surface.Clear();
    EXPECT_EQ(surface.Pixels().TileCount(), 0);
    EXPECT_TRUE(surface.Pixels().IsBlank());
}

TEST(TiledSurfaceTest, APictureAtItsOwnSizeIsSharedNotCopied)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    const platform::qt::BitmapPicture decoded(std::move(picture));
    ASSERT_TRUE(decoded.Image().isDetached());
    DrawingSurfaceWidget surface;
    surface.Move(0, 0, 300, 200);
    surface.PaintPicture(decoded);
    EXPECT_FALSE(decoded.Image().isDetached()) << "the surface holds the decoded pixels themselves";
    // Drawing makes tiles of its own; the decoded picture stays as it was.
    surface.SetDrawMode(DrawMode::Copy);
    surface.Line(0, 0, 299, 199, platform::Rgb(255, 0, 0));
    EXPECT_EQ(decoded.Image().pixel(150, 100), qRgb(1, 2, 3));
    EXPECT_EQ(platform::qt::AsQtPicture(*surface.Image()).ToImage().pixel(150, 100), qRgb(255, 0, 0));
}

namespace {

// Where a surface differs from the plain picture under it.
QRect Changed(const QImage& surface, const QImage& picture)
{
    QRect box;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.pixel(x, y) != picture.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(TiledSurfaceTest, TextOverFourTilesMatchesTextOnAWholeBitmapAndStaysWholeAtAnEdge)
{
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(qRgb(90, 140, 60));
    const platform::qt::BitmapPicture decoded(picture);
    DrawingSurfaceWidget tiled, whole;
    for (DrawingSurfaceWidget* surface : {&tiled, &whole}) {
        surface->Move(0, 0, 600, 400);
        surface->PaintPicture(decoded);
    }
    static_cast<void>(whole.Bitmap()); // from here on it draws into one image
    for (DrawingSurfaceWidget* surface : {&tiled, &whole})
        surface->Text(256, 256, "150.218 mm", 20, platform::Rgb(255, 0, 0), platform::Rgb(255, 255, 255));
    EXPECT_EQ(tiled.Pixels().TileCount(), 4);
    EXPECT_EQ(tiled.Bitmap(), whole.Bitmap());
    const QRect middle = Changed(tiled.Bitmap(), picture);
    EXPECT_NEAR(middle.center().x(), 256, 2);
    EXPECT_NEAR(middle.center().y(), 256, 2);

    // Centred on a corner, it is moved in whole, not cut.
    DrawingSurfaceWidget corner;
    corner.Move(0, 0, 600, 400);
    corner.PaintPicture(decoded);
    corner.Text(599, 0, "150.218 mm", 20, platform::Rgb(255, 0, 0), platform::Rgb(255, 255, 255));
    const QRect moved = Changed(corner.Bitmap(), picture);
    EXPECT_EQ(moved.size(), middle.size());
    EXPECT_LE(moved.right(), 599);
    EXPECT_GE(moved.top(), 0);
}
