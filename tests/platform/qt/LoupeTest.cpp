#include "platform/qt/Loupe.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/QtPicture.h"

#include <QPalette>

#include <gtest/gtest.h>

#include <random>

using platform::qt::Loupe;

namespace {

// The loupe's square for the surface pixel `cells` away from its centre: inside the
// one-pixel border, each surface pixel is kMagnification screen pixels across.
QRect Cell(QPoint cells)
{
    const int middle = 1 + Loupe::kPixelsAcross / 2 * Loupe::kMagnification;
    return {middle + cells.x() * Loupe::kMagnification, middle + cells.y() * Loupe::kMagnification,
            Loupe::kMagnification, Loupe::kMagnification};
}

// How many pixels of the square are not this colour.
int Off(const QImage& image, QRect square, QRgb colour)
{
    int off = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            off += image.pixel(x, y) != colour;
    return off;
}

} // namespace

TEST(LoupeTest, ShowsTheSurfaceMagnifiedAndMarksThePixelAPressTakes)
{
    QWidget window;
    window.resize(500, 400);
    platform::qt::DrawingSurfaceWidget surface(&window);
    surface.Move(0, 0, 200, 150);
    QImage noise(200, 150, QImage::Format_RGB32);
    std::mt19937 random(8);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
    surface.PaintPicture(platform::qt::BitmapPicture(noise));
    surface.SetDrawMode(platform::DrawMode::Invert);
    surface.Line(0, 75, 199, 75, 0); // the band: the loupe shows the surface as it is
    const QImage& shown = surface.Bitmap();
    Loupe loupe(surface, &window);
    const QRgb outside = loupe.palette().color(QPalette::Button).rgb();

    // Halves go to the even neighbour, as a press's position does.
    const struct {
        float x, y;
        QPoint pixel;
    } cases[] = {{50.4f, 60.6f, {50, 61}},
                 {50.5f, 61.5f, {50, 62}},
                 {51.5f, 75.f, {52, 75}},
                 {1.2f, 2.7f, {1, 3}},
                 {199.4f, 149.4f, {199, 149}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.x << ", " << c.y);
        loupe.Follow(c.x, c.y);
        EXPECT_EQ(loupe.Centre(), c.pixel);
        const QImage image = loupe.grab().toImage();
        ASSERT_EQ(image.size(), QSize(Loupe::kSide + 2, Loupe::kSide + 2));
        EXPECT_EQ(Off(image, Cell({0, 0}), shown.pixel(c.pixel)), 0) << "the marked pixel";
        // Away from the crosshair's lines, every pixel the loupe covers, or the grey
        // around the surface.
        for (const QPoint cells : {QPoint(-10, -10), QPoint(-7, 3), QPoint(4, -9), QPoint(10, 10), QPoint(3, 6)}) {
            const QPoint at = c.pixel + cells;
            const bool on = QRect(0, 0, 200, 150).contains(at);
            EXPECT_EQ(Off(image, Cell(cells), on ? shown.pixel(at) : outside), 0)
                << "surface pixel " << at.x() << ", " << at.y();
        }
        // The crosshair outlines the marked pixel in black inside white, and its
        // hairlines are red over the pixels they cross.
        const QRect marked = Cell({0, 0});
        EXPECT_EQ(Off(image, marked.adjusted(-1, -1, 1, 1), qRgb(0, 0, 0)), 64) << "a black ring around it";
        EXPECT_EQ(Off(image, marked.adjusted(-2, -2, 2, 2), qRgb(255, 255, 255)), 64 + 36) << "a white ring";
        const QRgb hairline = image.pixel(marked.center().x() + 1, 5);
        EXPECT_GT(qRed(hairline), 150);
        EXPECT_LT(qGreen(hairline), 110);
    }
}
