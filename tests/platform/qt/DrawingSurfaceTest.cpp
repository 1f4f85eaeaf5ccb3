/*
 * Checks how DrawingSurfaceWidget sets its pixels. An inverted line drawn twice undoes itself, and
 * a copy line covers exactly the pixels an inverted one touches. Straight lines are as thick as
 * their width and have round ends. Resizing keeps pixels, stretched pictures take the nearest
 * picture pixel, and checkpoints restore the surface whether it is kept in tiles or as one image.
 * Noise backgrounds and fixed seeds make any stray pixel show and keep every run the same.
 */
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/QtPicture.h"

#include <gtest/gtest.h>

#include <random>

using platform::DrawMode;
using platform::qt::DrawingSurfaceWidget;

namespace {

// A surface filled with noise, so that any pixel left changed shows.
void FillWithNoise(DrawingSurfaceWidget& surface, std::mt19937& random)
{
    QImage& image = const_cast<QImage&>(surface.Bitmap());
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
}

} // namespace

TEST(DrawingSurfaceTest, AnInvertedLineDrawnTwiceRestoresEveryPixel)
{
    DrawingSurfaceWidget surface;
    surface.Move(0, 0, 160, 120);
    // A fixed seed draws the same random lines on every run, so a failure reports a line that can
    // be drawn again.
    std::mt19937 random(20261213);
    FillWithNoise(surface, random);
    // copy() separates the baseline from the surface's image, so later drawing cannot change it.
    const QImage before = surface.Bitmap().copy();

    // One end on the surface, the other anywhere near it (lines may leave the surface).
    std::uniform_int_distribution<int> inX(0, 159), inY(0, 119), x(-20, 180), y(-20, 140);
    // The second draw of each pair passes a different colour, so getting the baseline back shows
    // that an inverted line does not depend on its colour.
    surface.SetDrawMode(DrawMode::Invert);
    for (int width = 1; width <= 8; ++width) {
        surface.SetDrawWidth(width);
        for (int i = 0; i < 60; ++i) {
            const int x1 = inX(random), y1 = inY(random), x2 = x(random), y2 = y(random);
            surface.Line(x1, y1, x2, y2, 0x123456);
            // Checking for a change first keeps a line that draws nothing from passing the restore
            // check.
            ASSERT_NE(surface.Bitmap(), before) << "the line must change something";
            surface.Line(x1, y1, x2, y2, 0xABCDEF);
            ASSERT_EQ(surface.Bitmap(), before)
                << "width " << width << " from (" << x1 << "," << y1 << ") to (" << x2 << "," << y2 << ")";
        }
        // Every direction through one point, and a line of zero length.
        for (int angle = 0; angle < 360; angle += 15) {
            // fromPolar(50, angle) is a 50-pixel ray from the origin, moved here to start at (80,
            // 60), the middle of the surface. toLine rounds its end to whole pixels; for example,
            // angle 0 ends at (130, 60).
            const QLineF ray = QLineF::fromPolar(50, angle).translated(80, 60);
            const QLine line = ray.toLine();
            surface.Line(line.x1(), line.y1(), line.x2(), line.y2(), 0);
            surface.Line(line.x1(), line.y1(), line.x2(), line.y2(), 0);
            ASSERT_EQ(surface.Bitmap(), before) << "width " << width << " angle " << angle;
        }
        // Drawn only once: a line of zero length must leave the surface unchanged, with no second
        // draw to undo it.
        surface.Line(40, 40, 40, 40, 0);
        ASSERT_EQ(surface.Bitmap(), before) << "a line of zero length draws nothing, width " << width;
    }
}

TEST(DrawingSurfaceTest, ACopyLineColoursItsPixelsFromEndToEnd)
{
    DrawingSurfaceWidget surface;
    surface.Move(0, 0, 40, 20);
    surface.SetDrawMode(DrawMode::Copy);
    surface.SetDrawWidth(1);
    surface.Line(2, 5, 20, 5, platform::Rgb(255, 0, 0));
    const QImage& image = surface.Bitmap();
    // Both ends are drawn: pixels 2 through 20 are red, while pixels 1 and 21 and the row above
    // stay white.
    for (int x = 2; x <= 20; ++x)
        EXPECT_EQ(image.pixel(x, 5), qRgb(255, 0, 0)) << x;
    EXPECT_EQ(image.pixel(1, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(21, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(10, 4), qRgb(255, 255, 255));

    surface.SetDrawWidth(5);
    surface.Line(10, 10, 30, 10, platform::Rgb(0, 0, 255));
    // A width of 5 centred on row 10 covers rows 8 to 12, so row 14 stays white.
    EXPECT_EQ(image.pixel(20, 8), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(20, 12), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(20, 14), qRgb(255, 255, 255));
}

TEST(DrawingSurfaceTest, ResizingKeepsThePixelsAndStartsWhite)
{
    DrawingSurfaceWidget surface;
    // A fractional size gives whole pixels, 473 by 305 here, while Width() keeps 472.8.
    surface.Move(0, 0, 472.8f, 304.8f);
    EXPECT_EQ(surface.Bitmap().size(), QSize(473, 305));
    EXPECT_FLOAT_EQ(surface.Width(), 472.8f);
    EXPECT_EQ(surface.Bitmap().pixel(472, 304), qRgb(255, 255, 255));
    surface.SetDrawMode(DrawMode::Copy);
    surface.Line(3, 3, 4, 3, 0);
    // Shrinking to 10 by 10 keeps the black pixel at (3, 3). Pixel (9, 9) was never drawn on, so
    // it is still white.
    surface.Move(0, 0, 10, 10);
    EXPECT_EQ(surface.Bitmap().pixel(3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(surface.Bitmap().pixel(9, 9), qRgb(255, 255, 255));
}

TEST(DrawingSurfaceTest, ACopyLineCoversExactlyThePixelsOfTheInvertedLine)
{
    // The fixed segment drawn where the band was must hide the band pixel for pixel.
    DrawingSurfaceWidget inverted, copied;
    inverted.Move(0, 0, 120, 90);
    copied.Move(0, 0, 120, 90);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, 119), y(0, 89);
    inverted.SetDrawMode(DrawMode::Invert);
    copied.SetDrawMode(DrawMode::Copy);
    for (int width = 1; width <= 8; ++width) {
        inverted.SetDrawWidth(width);
        copied.SetDrawWidth(width);
        for (int i = 0; i < 20; ++i) {
            const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
            // Both surfaces are cleared to white before each line. Inverting then gives black
            // exactly where the inverted line touches, which the black copy line must match pixel
            // for pixel.
            inverted.Clear();
            copied.Clear();
            inverted.Line(x1, y1, x2, y2, 0);
            copied.Line(x1, y1, x2, y2, platform::Rgb(0, 0, 0)); // black: white inverted
            ASSERT_EQ(inverted.Bitmap(), copied.Bitmap()) << "width " << width;
        }
    }
}

TEST(DrawingSurfaceTest, AStraightLineIsAsThickAsItsWidth)
{
    DrawingSurfaceWidget surface;
    surface.Move(0, 0, 60, 60);
    surface.SetDrawMode(DrawMode::Copy);
    for (int width = 1; width <= 8; ++width) {
        surface.Clear();
        surface.SetDrawWidth(width);
        surface.Line(10, 30, 50, 30, 0);
        surface.Line(30, 10, 30, 50, 0);
        int rows = 0, columns = 0;
        for (int i = 0; i < 60; ++i) {
            // Counts black pixels down column 20 and across row 20, away from where the lines
            // cross at (30, 30), so each count is the thickness of one line.
            rows += surface.Bitmap().pixel(20, i) == qRgb(0, 0, 0);
            columns += surface.Bitmap().pixel(i, 20) == qRgb(0, 0, 0);
        }
        EXPECT_EQ(rows, width);
        EXPECT_EQ(columns, width);
        // Round ends: nothing beyond the end by more than half the width.
        EXPECT_EQ(surface.Bitmap().pixel(50 + width / 2 + 1, 30), qRgb(255, 255, 255)) << width;
    }
}

TEST(DrawingSurfaceTest, AStretchedBitmapShowsEachPicturePixelWhole)
{
    QImage picture(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            picture.setPixel(x, y, qRgb(x * 30, y * 50, 99));
    const platform::qt::BitmapPicture bitmap(picture);
    // The sizes cover exact multiples, the picture's own size, shrinking, and uneven ratios such
    // as 17 by 12.
    for (const QSize size : {QSize(14, 10), QSize(28, 20), QSize(7, 5), QSize(17, 12), QSize(3, 2), QSize(5, 4)}) {
        DrawingSurfaceWidget surface;
        surface.Move(0, 0, float(size.width()), float(size.height()));
        surface.Clear();
        surface.PaintPicture(bitmap, size.width(), size.height());
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // The picture pixel under the centre of the surface pixel.
                const int sx = int((x + 0.5) * 7 / size.width()), sy = int((y + 0.5) * 5 / size.height());
                // For 17 by 12, surface pixel (8, 5) takes picture pixel (int(8.5 * 7 / 17),
                // int(5.5 * 5 / 12)) = (3, 2).
                ASSERT_EQ(surface.Bitmap().pixel(x, y), picture.pixel(sx, sy))
                    << size.width() << "x" << size.height() << " at " << x << "," << y;
            }
    }
}

TEST(DrawingSurfaceTest, ATransparentPictureIsPaintedOverWhiteAfterAClear)
{
    DrawingSurfaceWidget surface;
    surface.Move(0, 0, 4, 4);
    QImage opaque(4, 4, QImage::Format_RGB32);
    opaque.fill(qRgb(255, 0, 0));
    surface.PaintPicture(platform::qt::BitmapPicture(opaque), 4, 4);
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // The clear between the two paints must wipe the red, so the transparent picture painted
    // afterwards shows white and not red.
    surface.Clear();
    surface.PaintPicture(platform::qt::BitmapPicture(clear), 4, 4);
    EXPECT_EQ(surface.Bitmap().pixel(2, 2), qRgb(255, 255, 255));
}

TEST(DrawingSurfaceTest, AClearedSurfaceShowsWhiteWhereItWasDrawnOn)
{
    DrawingSurfaceWidget surface;
    surface.Move(0, 0, 40, 30);
    surface.SetDrawWidth(5);
    surface.Line(0, 15, 39, 15, 0x000000);
    // grab() renders the widget as it is shown, so the checks after Clear cover what is on screen
    // as well as the kept bitmap.
    ASSERT_EQ(surface.grab().toImage().pixel(20, 15), qRgb(0, 0, 0));
    surface.Clear();
    const QImage shown = surface.grab().toImage();
    for (const QPoint p : {QPoint(0, 15), QPoint(20, 15), QPoint(39, 29), QPoint(0, 0)})
        EXPECT_EQ(shown.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    EXPECT_EQ(surface.Bitmap().pixel(20, 15), qRgb(255, 255, 255));
}

namespace {

// Every pixel of the surface as it is kept, read without turning it into one image, so
// that the tiles are what is compared.
QImage AllPixels(const DrawingSurfaceWidget& surface)
{
    QImage all(surface.Pixels().Size(), QImage::Format_RGB32);
    surface.Pixels().Read(all.rect(), all);
    return all;
}

} // namespace

TEST(DrawingSurfaceTest, RestoringACheckpointTakesBackASegmentDrawnOverOtherLines)
{
    // A picture of noise stretched four times, with lines on it, as a measurement finds it;
    // then a segment in copy mode across them and the band inverted over everything.
    // Kept in tiles, as the program keeps it, and as one image, as after Bitmap().
    QImage noise(150, 100, QImage::Format_RGB32);
    std::mt19937 random(2026);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
    for (const bool whole : {false, true})
        for (const int width : {1, 8}) {
            SCOPED_TRACE(testing::Message() << (whole ? "one image" : "tiles") << ", width " << width);
            DrawingSurfaceWidget surface;
            surface.Move(0, 0, 600, 400); // tiles of 256: the lines cross their edges
            surface.PaintPicture(platform::qt::BitmapPicture(noise), 600, 400);
            surface.SetDrawMode(DrawMode::Copy);
            surface.SetDrawWidth(3);
            surface.Line(10, 250, 590, 250, platform::Rgb(255, 0, 0));
            surface.Line(260, 10, 260, 390, platform::Rgb(0, 0, 255));
            surface.Line(0, 0, 599, 399, platform::Rgb(0, 200, 0));
            if (whole)
                static_cast<void>(surface.Bitmap());
            else
                ASSERT_GT(surface.Pixels().TileCount(), 0) << "the lines must be in tiles";
            const QImage before = AllPixels(surface);
            // The checkpoint is taken after the three setup lines, so restoring it must undo only
            // the segment and band drawn after it.
            const auto checkpoint = surface.Checkpoint();

            surface.SetDrawWidth(width);
            surface.Line(100, 380, 500, 30, platform::Rgb(20, 20, 20));
            surface.SetDrawMode(DrawMode::Invert);
            surface.Line(500, 30, 550, 390, 0);
            ASSERT_NE(AllPixels(surface), before) << "the segment and the band must change something";
            surface.Restore(*checkpoint);
            EXPECT_EQ(AllPixels(surface), before);

            // The checkpoint is the surface's no more: drawing after the restore leaves it
            // as it was, for a second Backspace to the same place.
            surface.SetDrawMode(DrawMode::Copy);
            surface.Line(5, 395, 595, 5, platform::Rgb(255, 255, 0));
            surface.Restore(*checkpoint);
            EXPECT_EQ(AllPixels(surface), before);
            EXPECT_EQ(surface.Bitmap(), before) << "as the surface shows it whole";
        }
}
