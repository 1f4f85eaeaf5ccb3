// A zoomed metafile drawn a part at a time: each part drawn alone by the helper equals
// the same part of the whole drawing, the surface shows and hands out those parts at
// sizes the whole drawing could never be held at, and a helper that fails at a zoom
// names its reason.

#include "MetafileFixtures.h"
#include "platform/Failure.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/MetafilePicture.h"
#include "platform/qt/PictureLoader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace fixtures;
using platform::Failure;
using platform::qt::AsQtPicture;
using platform::qt::DefaultMetafileHelperPath;
using platform::qt::MetafilePicture;
using platform::qt::MetafileRenderer;
using platform::qt::QtPictureLoader;

namespace {

// What the libraries draw differently at a part's edge, if anything: hairlines, dashes,
// wide pens, curves, slanted edges and text, over a pale ground.
QByteArray BusyWmf()
{
    WmfWriter wmf;
    wmf.MapMode(8).Window(0, 0, 300, 225);
    wmf.NullPen().Brush(qRgb(255, 255, 200)).Rectangle(0, 0, 300, 225);
    wmf.Pen(3, qRgb(0, 0, 128)).Brush(qRgb(255, 0, 0)).Ellipse(20, 20, 140, 120);
    wmf.Pen(0, qRgb(0, 0, 0)).Line(3, 7, 297, 218).Line(290, 5, 11, 200).Line(0, 150, 300, 151);
    wmf.Pen(1, qRgb(128, 0, 128), 1).Line(10, 60, 290, 100); // PS_DASH
    wmf.Pen(8, qRgb(0, 100, 0)).Line(20, 180, 280, 180).Line(160, 30, 280, 110);
    wmf.NullPen().Brush(qRgb(0, 0, 255)).Polygon({{170, 20}, {280, 20}, {280, 90}});
    wmf.Font(24, "DejaVu Sans").Text(40, 210, "Tessamark 1:50");
    return wmf.Finish(QRect(0, 0, 300, 225));
}

QByteArray BusyEmf()
{
    EmfWriter emf(QRect(0, 0, 300, 225));
    emf.NullPen().Brush(qRgb(255, 255, 200)).Rectangle(0, 0, 300, 225);
    emf.Pen(3, qRgb(0, 0, 128)).Brush(qRgb(255, 0, 0)).Ellipse(20, 20, 140, 120);
    emf.Pen(0, qRgb(0, 0, 0)).Line(3, 7, 297, 218).Line(290, 5, 11, 200).Line(0, 150, 300, 151);
    emf.Pen(1, qRgb(128, 0, 128), 1).Line(10, 60, 290, 100);
    emf.Pen(8, qRgb(0, 100, 0)).Line(20, 180, 280, 180).Line(160, 30, 280, 110);
    emf.NullPen().Brush(qRgb(0, 0, 255)).Polygon({{170, 20}, {280, 20}, {280, 90}});
    return emf.Finish();
}

QImage OnWhite(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage white(image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter(&white).drawImage(0, 0, image);
    return white;
}

class Files {
public:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

private:
    QTemporaryDir dir_;
};

// The real helper until the file "broken" holds a script; then that script instead.
QString HelperThatBreaksOnDemand(Files& files)
{
    const QString broken = files.Write(QStringLiteral("broken"), {});
    const QString helper = files.Write(QStringLiteral("helper.sh"),
                                       "#!/bin/sh\n[ -s '" + broken.toUtf8() + "' ] && exec sh '" + broken.toUtf8()
                                           + "'\nexec '" + DefaultMetafileHelperPath().toUtf8() + "' \"$@\"\n");
    QFile::setPermissions(helper, QFile::ReadOwner | QFile::ExeOwner);
    return helper;
}

} // namespace

TEST(MetafileRegionTest, APartDrawnAloneEqualsThatPartOfTheWholeDrawing)
{
    const MetafileRenderer renderer(DefaultMetafileHelperPath(), 10'000);
    const float zooms[] = {0.25f, 0.75f, 1.25f, 1.75f, 2.5f, 3.5f, 4};
    std::mt19937 random(7);
    for (const auto& [name, bytes] : {std::pair{"wmf", BusyWmf()}, std::pair{"emf", BusyEmf()}}) {
        for (const float zoom : zooms) {
            const QSize size(int(std::lround(300 * zoom)), int(std::lround(225 * zoom)));
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size.width()) + " x "
                         + std::to_string(size.height()));
            const QImage whole = renderer.Render(bytes, size);
            // Random parts, and two that just reach into the outline of the red ellipse
            // (its pen's outer edge 18.5 units from the left and 141.5 from it): a shape
            // left out for lying beside the part would show there.
            std::vector<QRect> parts;
            for (int part = 0; part < 4; ++part) {
                std::uniform_int_distribution<int> w(1, size.width()), h(1, size.height());
                const int width = w(random), height = h(random);
                parts.emplace_back(std::uniform_int_distribution<int>(0, size.width() - width)(random),
                                   std::uniform_int_distribution<int>(0, size.height() - height)(random), width,
                                   height);
            }
            const double unit = size.width() / 300.0;
            parts.emplace_back(0, 0, int(std::ceil(18.5 * unit)) + 1, size.height());
            const int right = int(std::floor(141.5 * unit)) - 1;
            parts.emplace_back(right, 0, size.width() - right, size.height());
            for (const QRect& area : parts) {
                const int width = area.width(), height = area.height();
                SCOPED_TRACE("part " + std::to_string(area.x()) + ", " + std::to_string(area.y()) + ", "
                             + std::to_string(width) + " x " + std::to_string(height));
                const QImage alone = renderer.Render(bytes, size, area);
                ASSERT_EQ(alone.size(), area.size());
                // The renderers' own rounding where geometry runs off a part: Qt's one
                // level of an edge's coverage on the part's last row or column, cairo's
                // coverage of a hairline's antialiased edge a few levels along its length.
                // Neither shows as a seam; a part off by a pixel or a scale would differ
                // by the full contrast of every edge it holds.
                const int tolerance = std::string(name) == "wmf" ? 1 : 24;
                int differing = 0, largest = 0;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const QRgb a = alone.pixel(x, y), b = whole.pixel(area.x() + x, area.y() + y);
                        if (a == b)
                            continue;
                        ++differing;
                        largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                        if (std::string(name) == "wmf") {
                            EXPECT_TRUE(x == 0 || y == 0 || x == width - 1 || y == height - 1)
                                << "a pixel inside the part differs: " << x << ", " << y;
                        }
                    }
                EXPECT_LE(largest, tolerance);
                EXPECT_LE(differing, width * height / 100 + 2 * (width + height));
            }
        }
    }
}

TEST(MetafileRegionTest, AZoomBeyondWhatOneDrawingCouldHoldShowsAndSavesItsParts)
{
    Files files;
    QtPictureLoader loader;
    for (const auto& [name, bytes] : {std::pair{"wmf", BusyWmf()}, std::pair{"emf", BusyEmf()}}) {
        SCOPED_TRACE(name);
        const auto picture = loader.Load(files.Write(QStringLiteral("busy.") + name, bytes).toStdString());
        // 40 times: 12000 x 9000, more pixels than the helper draws at once.
        const QSize size(12000, 9000);
        platform::qt::DrawingSurfaceWidget surface;
        surface.Move(0, 0, float(size.width()), float(size.height()));
        ASSERT_NO_THROW(surface.PaintPicture(*picture, size.width(), size.height()));

        const MetafileRenderer renderer(DefaultMetafileHelperPath(), 10'000);
        // Parts across the tiles' edges, one of them with a line drawn over it.
        surface.SetDrawWidth(3);
        surface.Line(5000, 4000, 5600, 4300, 0xFF);
        for (const QRect area : {QRect(5000, 4000, 700, 400), QRect(11700, 8800, 300, 200), QRect(0, 0, 257, 300)}) {
            QImage read(area.size(), QImage::Format_RGB32);
            surface.Pixels().Read(area, read);
            const QImage expected = OnWhite(renderer.Render(bytes, size, area));
            // Within the renderers' rounding where the pieces meet (see above), but for
            // the line.
            const int tolerance = std::string(name) == "wmf" ? 1 : 24;
            int line = 0, beyond = 0;
            for (int y = 0; y < area.height(); ++y)
                for (int x = 0; x < area.width(); ++x) {
                    const QRgb a = read.pixel(x, y), b = expected.pixel(x, y);
                    if (a == qRgb(0, 0, 255) && a != b)
                        ++line;
                    else
                        beyond += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b))})
                                  > tolerance;
                }
            EXPECT_EQ(beyond, 0);
            if (area.contains(QPoint(5000, 4000))) {
                EXPECT_GT(line, 600) << "the line drawn over the part";
            } else {
                EXPECT_EQ(line, 0);
            }
        }
        EXPECT_LE(surface.Pixels().TileCount(), 8) << "only the tiles the line touched are the surface's own";
    }
}

TEST(MetafileRegionTest, AHelperThatFailsAtAZoomNamesItsReason)
{
    Files files;
    const QString wmf = files.Write(QStringLiteral("a.wmf"), TestWmf(true));
    const QString helper = HelperThatBreaksOnDemand(files);
    const auto picture = QtPictureLoader(helper, 10'000).Load(wmf.toStdString());
    platform::qt::DrawingSurfaceWidget surface;
    surface.Move(0, 0, 400, 200);

    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"kill -SEGV $$\n", "the metafile cannot be drawn at 400 x 200: the metafile helper crashed"},
        {"cat >/dev/null; echo 'Qt says something first' >&2; printf '\\nthe records cannot be drawn\\n' >&2; exit 4\n",
         "the metafile cannot be drawn at 400 x 200: the records cannot be drawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        files.Write(QStringLiteral("broken"), c.script);
        surface.Clear();
        try {
            surface.PaintPicture(*picture, 400, 200);
            ADD_FAILURE() << "the zoom did not fail";
        } catch (const Failure& failure) {
            EXPECT_STREQ(failure.what(), c.reason);
        }
    }
    // The natural size needs no helper: the zoom's way back to 100% works.
    surface.Clear();
    surface.Move(0, 0, 200, 100);
    EXPECT_NO_THROW(surface.PaintPicture(*picture));
}

TEST(MetafileRegionTest, APartTheHelperCannotDrawIsLeftBlankWhileTheWindowGoesOn)
{
    Files files;
    const QString wmf = files.Write(QStringLiteral("a.wmf"), TestWmf(true));
    const QString helper = HelperThatBreaksOnDemand(files);
    // A short deadline, so that a helper that hangs is ended soon.
    const auto picture = QtPictureLoader(helper, 700).Load(wmf.toStdString());
    const auto& metafile = dynamic_cast<const MetafilePicture&>(AsQtPicture(*picture));

    for (const char* script : {"exec sleep 30\n", "kill -SEGV $$\n"}) {
        SCOPED_TRACE(script);
        files.Write(QStringLiteral("broken"), {});
        // 800 x 400: the top-left piece is drawn with the zoom; then the helper fails.
        const auto drawn = metafile.DrawnAt(QSize(800, 400), QRect(0, 0, 1, 1));
        files.Write(QStringLiteral("broken"), script);
        platform::qt::TiledBitmap surface;
        surface.Resize(QSize(800, 400));
        surface.SetPicture(drawn, QSize(800, 400));

        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(20);
        QElapsedTimer clock;
        clock.start();
        QImage read(800, 400, QImage::Format_RGB32);
        surface.Read(read.rect(), read);
        const qint64 first = clock.restart();
        surface.Read(read.rect(), read);
        const qint64 again = clock.elapsed();
        timer.stop();

        EXPECT_LT(first, 5000);
        EXPECT_LT(again, 300) << "a part that failed is not asked for again";
        if (std::string(script).find("sleep") != std::string::npos) {
            EXPECT_GT(ticks, 10) << "the event loop stood still while the helper hung";
        }
        // The first piece as drawn (red at its top left), the rest blank.
        EXPECT_EQ(read.pixel(10, 10), qRgb(255, 0, 0));
        EXPECT_EQ(read.pixel(400, 300), qRgb(255, 255, 255));
        EXPECT_EQ(read.pixel(700, 350), qRgb(255, 255, 255)) << "the blue triangle's place";
    }
}
