// The rubber band and the viewport in the real main window, offscreen.

#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/LineRaster.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

using platform::qt::DrawingSurfaceWidget;

namespace {

// Each test gets a fresh main window at 900x700 and works on the widget named Picture2, whose
// bitmap the checks compare pixel by pixel.
class BandAndViewportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(900, 700);
        window.show();
        // The presses, moves and geometry checks below need a shown, exposed window. Without this
        // wait the window may not be on screen yet.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        picture2 = window.findChild<DrawingSurfaceWidget*>("Picture2");
        ASSERT_NE(picture2, nullptr);
    }

    // A move with a fractional position, as QTest cannot send one.
    void MoveTo(QPointF at, Qt::MouseButtons held = Qt::NoButton)
    {
        // The global position is mapped from the same local point so the two agree. Held buttons
        // go in the buttons field while the event's own button stays NoButton, as in any move.
        QMouseEvent move(QEvent::MouseMove, at, picture2->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(picture2, &move);
    }

    void Click(QPoint at) { QTest::mouseClick(picture2, Qt::LeftButton, {}, at); }

    frmMain window;
    DrawingSurfaceWidget* picture2 = nullptr;
};

// Records the region of each paint event of a widget.
class PaintSpy : public QObject {
public:
    // The filter is installed on construction. Returning false lets every event through, so spying
    // never changes what the widget paints; each paint event's region is added to the union.
    explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

TEST_F(BandAndViewportTest, BandMovesThatEndWhereTheyStartedLeaveNoTrace)
{
    window.findChild<QPushButton*>("Command1")->click();
    Click({100, 100});
    // The position is fractional on purpose: 150.4 rounds to 150 and 120.6 to 121, which is where
    // the band is expected to start.
    MoveTo({150.4, 120.6}); // the band's starting place: (150, 121)
    const QImage start = picture2->Bitmap().copy();

    // The fixed seed makes the 200 moves the same on every run. The ranges 0..472 and 0..304 keep
    // them on a 473x305 surface.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> x(0, 472), y(0, 304);
    for (int i = 0; i < 200; ++i)
        MoveTo({x(random), y(random)});
    // Here 149.6 rounds to 150 and 121.4 to 121. The band is back where it started, so every
    // inverted pixel must have been inverted back.
    MoveTo({149.6, 121.4}); // rounds to the same point
    EXPECT_EQ(picture2->Bitmap(), start);

    // Fixing the point where the band rests covers it: only the black line remains.
    Click({150, 121});
    QImage expected(picture2->Bitmap().size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    // The expected picture is built without the window: a white page with one width-3 copied line
    // from the first click to the second.
    platform::qt::RasterLine(expected, {100, 100}, {150, 121}, 3, platform::qt::RasterOp::Copy, qRgb(0, 0, 0));
    EXPECT_EQ(picture2->Bitmap(), expected);
}

TEST_F(BandAndViewportTest, ANarrowerWidthWhileTheBandShowsLeavesItsEdgesInverted)
{
    window.findChild<QPushButton*>("Command1")->click();
    Click({50, 50});
    auto* width = window.findChild<QComboBox*>("cboLineWidth");
    width->setEditText("6");
    MoveTo({200, 90});
    width->setEditText("1");
    MoveTo({120, 200});

    QImage expected(picture2->Bitmap().size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    using platform::qt::RasterLine;
    using platform::qt::RasterOp;
    // Invert is its own undo, so the order of these three lines does not matter. The old band is
    // removed at width 1, so only the part of its width-6 trace outside the thin line stays
    // inverted.
    RasterLine(expected, {50, 50}, {200, 90}, 6, RasterOp::Invert, 0);  // the band at width 6
    RasterLine(expected, {50, 50}, {120, 200}, 1, RasterOp::Invert, 0); // the new band
    RasterLine(expected, {50, 50}, {200, 90}, 1, RasterOp::Invert, 0);  // the old one, removed at width 1
    EXPECT_EQ(picture2->Bitmap(), expected);
}

TEST_F(BandAndViewportTest, ABandMoveRepaintsOnlyItsBoundingRectangle)
{
    window.findChild<QPushButton*>("Command1")->click();
    Click({100, 100});
    MoveTo({110, 105});
    // Waiting here lets the repaints of the first move finish before the spy is set. That way the
    // spy records only the second move.
    QTest::qWait(50); // repaints come with the next frame
    PaintSpy spy(picture2);
    MoveTo({130, 120});
    QTest::qWait(50);
    ASSERT_FALSE(spy.painted.isEmpty());
    const QRect bounds = spy.painted.boundingRect();
    // The old band (100,100)-(110,105) and the new band (100,100)-(130,120) both fit inside the
    // box from the start point to the new end. The box is grown by 3 pixels on each side for the
    // line's width.
    EXPECT_TRUE(QRect(QPoint(100 - 3, 100 - 3), QPoint(130 + 3, 120 + 3)).contains(bounds))
        << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x" << bounds.height();
}

TEST_F(BandAndViewportTest, ResizingPlacesTheViewportTheBarsAndTheSurface)
{
    window.resize(1000, 800);
    QApplication::processEvents();
    auto* client = window.centralWidget();
    const int w = client->width(), h = client->height();
    auto* picture1 = window.findChild<QWidget*>("Picture1");
    auto* vScroll = window.findChild<QScrollBar*>("VScroll1");
    auto* hScroll = window.findChild<QScrollBar*>("HScroll1");
    ASSERT_TRUE(picture1 && vScroll && hScroll);
    EXPECT_EQ(picture1->geometry(), QRect(10, 82, w - 17, h - 17));
    EXPECT_EQ(vScroll->geometry(), QRect(w - 17, 82, 17, h - 17 - 82));
    EXPECT_EQ(hScroll->geometry(), QRect(0, h - 17, w - 17, 17));
    // The blank surface is smaller than the viewport: positive maxima, centred.
    const int hMax = int(std::nearbyint(double(w - 17) - 472.8 - 40));
    const int vMax = int(std::nearbyint(double(h - 17) - 304.8 - 112));
    EXPECT_EQ(hScroll->maximum(), hMax);
    EXPECT_EQ(vScroll->maximum(), vMax);
    EXPECT_EQ(picture2->pos(), QPoint(int(std::nearbyint(hMax / 2.15)) + 20, int(std::nearbyint(vMax / 2.25)) + 20));

    // The middle button drags the picture.
    const QPoint before = picture2->pos();
    // The press at (50,50) and the held move to (60,45) differ by (10,-5). The surface is expected
    // to move by exactly that.
    QTest::mousePress(picture2, Qt::MiddleButton, {}, {50, 50});
    MoveTo({60, 45}, Qt::MiddleButton);
    QTest::mouseRelease(picture2, Qt::MiddleButton, {}, {60, 45});
    EXPECT_EQ(picture2->pos(), before + QPoint(10, -5));
}
