/*
 * Tests how Viewport lays out the picture area, scroll bars and cover for a client size, centres
 * the picture and moves it as the bar values change, and how SurfaceGestures pans with the middle
 * button, all against a fake main window. The fixture wires each fake bar's change callback to the
 * view's change handler, so setting a value moves Picture2 as the real event would. The module,
 * the view, WindowViews and SurfaceGestures share one set of fake controls. The tests call
 * Form_Resize, CentrePicture and RestoreScrollPositions directly.
 */
#include "FakePlatform.h"

#include "document/SurfaceGestures.h"
#include "document/Viewport.h"
#include "document/WindowViews.h"

#include <gtest/gtest.h>

#include <tuple>

using platform::PointerShape;
using platform::WindowState;

namespace {

class ViewportTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so ui exists before its controls are handed to the
    // module, the view, the views and the gestures.
    ViewportTest() : m(ui.controls), view(m, ui.controls), views(m, view, ui.controls), gestures(m, view, views)
    {
        ui.HScroll1.onChange = [this] { view.HScroll1_Change(); };
        ui.VScroll1.onChange = [this] { view.VScroll1_Change(); };
    }

    // Lays out an 800 x 600 client area with a picture sized so that the maxima come
    // out as asked (the viewport is then 783 x 583).
    void LayOutWithMaxima(int vMax, int hMax)
    {
        ui.frmMain.clientWidth = 800;
        ui.frmMain.clientHeight = 600;
        // Each maximum is the viewport size less the picture size and a margin, 40 across and 112
        // down, so the picture is sized to invert that: a vMax of -541 gives a height of 583 - 112
        // + 541 = 1012.
        ui.Picture2.w = float(783 - 40 - hMax);
        ui.Picture2.h = float(583 - 112 - vMax);
        view.LayoutViewport();
        ASSERT_EQ(ui.VScroll1.Max(), vMax);
        ASSERT_EQ(ui.HScroll1.Max(), hMax);
    }

    // Button code 4, the middle button, is held during the move.
    void Drag(float x, float y) { gestures.Picture2_MouseMove(4, 0, x, y); }

    fake::MainWindow ui;
    measure::MeasureModule m;
    document::Viewport view;
    document::WindowViews views;
    document::SurfaceGestures gestures;
};

} // namespace

TEST_F(ViewportTest, LayoutPlacesTheViewportBarsAndCover)
{
    ui.frmMain.clientWidth = 800;
    ui.frmMain.clientHeight = 600;
    view.LayoutViewport();
    // The 800 x 600 client area less the 17-pixel bar width gives the 783 x 583 viewport.
    EXPECT_EQ(std::tie(ui.Picture1.box.left, ui.Picture1.box.top, ui.Picture1.box.w, ui.Picture1.box.h),
              std::make_tuple(10.0f, 82.0f, 783.0f, 583.0f));
    EXPECT_EQ(std::tie(ui.VScroll1.box.left, ui.VScroll1.box.top, ui.VScroll1.box.w, ui.VScroll1.box.h),
              std::make_tuple(783.0f, 82.0f, 17.0f, 501.0f));
    EXPECT_EQ(std::tie(ui.HScroll1.box.left, ui.HScroll1.box.top, ui.HScroll1.box.w, ui.HScroll1.box.h),
              std::make_tuple(0.0f, 583.0f, 783.0f, 17.0f));
    EXPECT_EQ(std::tie(ui.txtCover.left, ui.txtCover.top), std::make_tuple(773.0f, 501.0f));
    EXPECT_EQ(std::tie(ui.Picture2.left, ui.Picture2.top), std::make_tuple(1.0f, 1.0f));
    // 583 - 304.8 - 112 = 166.2 and 783 - 472.8 - 40 = 270.2
    EXPECT_EQ(ui.VScroll1.Max(), 166);
    EXPECT_EQ(ui.HScroll1.Max(), 270);
    EXPECT_EQ(ui.Picture2.pointer, PointerShape::Default);
    EXPECT_EQ(ui.frmMain.pointer, PointerShape::Default);
    // Bar steps: 20 for a small change, 100 for a large one.
    EXPECT_EQ(ui.VScroll1.small, 20);
    EXPECT_EQ(ui.VScroll1.large, 100);
}

TEST_F(ViewportTest, ATinyClientAreaStopsEverySizeAtZero)
{
    ui.frmMain.clientWidth = 5;
    ui.frmMain.clientHeight = 3;
    view.LayoutViewport();
    EXPECT_EQ(ui.Picture1.box.w, 0.0f);
    EXPECT_EQ(ui.Picture1.box.h, 0.0f);
    EXPECT_EQ(ui.VScroll1.box.h, 0.0f);
    // Centring must still run without throwing when every size is zero.
    EXPECT_NO_THROW(view.CentrePicture());
}

TEST_F(ViewportTest, CentringAndTheChangeEventsMoveTheSurface)
{
    LayOutWithMaxima(-541, 300);
    view.CentrePicture();
    // Centring sets each value to its maximum over 2.25 down and over 2.15 across: -541 / 2.25 ≈
    // -240 and 300 / 2.15 ≈ 140.
    EXPECT_EQ(ui.VScroll1.Value(), -240);
    EXPECT_EQ(ui.HScroll1.Value(), 140);
    // Picture2 sits 20 past the bar value on each axis: -240 + 20 = -220 and 140 + 20 = 160.
    EXPECT_EQ(ui.Picture2.top, -220.0f);
    EXPECT_EQ(ui.Picture2.left, 160.0f);

    ui.VScroll1.SetValue(-541);
    EXPECT_EQ(ui.Picture2.top, -521.0f);
    ui.VScroll1.SetValue(0);
    EXPECT_EQ(ui.Picture2.top, 20.0f);
    // The fake bars accept only values between 0 and their maximum, whatever its sign, so 1 and -1
    // fall outside.
    EXPECT_THROW(ui.VScroll1.SetValue(1), platform::Failure);
    EXPECT_THROW(ui.HScroll1.SetValue(-1), platform::Failure);

    LayOutWithMaxima(0, 0);
    view.CentrePicture();
    EXPECT_EQ(ui.VScroll1.Value(), 0);
    EXPECT_EQ(ui.HScroll1.Value(), 0);
}

TEST_F(ViewportTest, ThePanFollowsItsFourRules)
{
    struct Case {
        int vMax, hMax;
        float x, y; // pointer, from a press at (100, 100)
        int v, h;   // values after the drag, from the centred values
    };
    // Each value moves by the pointer's travel: the drag to (110, 80) is +10 across and -20 down,
    // so -240 becomes -260 and -140 becomes -130. An axis whose new value would leave its range
    // keeps its old value, while the other axis still moves.
    const Case cases[] = {
        {-541, -300, 110, 80, -260, -130},  // both valid
        {-541, 300, 110, 80, -260, 150},    // maxima of both signs
        {-541, 0, 110, 80, -260, 0},        // no horizontal travel: only vertical
        {-541, -300, 400, 80, -260, -140},  // h beyond its end: v only
        {-541, -300, 110, 700, -240, -130}, // v beyond its end: h only
        {-541, -300, 400, 700, -240, -140}, // both beyond: nothing moves
    };
    for (const Case& c : cases) {
        LayOutWithMaxima(c.vMax, c.hMax);
        view.CentrePicture();
        gestures.Picture2_MouseDown(4, 0, 100, 100);
        Drag(c.x, c.y);
        EXPECT_EQ(ui.VScroll1.Value(), c.v) << c.vMax << "," << c.hMax << " to " << c.x << "," << c.y;
        EXPECT_EQ(ui.HScroll1.Value(), c.h) << c.vMax << "," << c.hMax << " to " << c.x << "," << c.y;
        EXPECT_EQ(view.PanStartX, 100) << "the start point is kept";
    }

    // Left and middle held together do not pan.
    LayOutWithMaxima(-541, -300);
    view.CentrePicture();
    // Button code 5 is left and middle held together.
    gestures.Picture2_MouseMove(5, 0, 150, 150);
    EXPECT_EQ(ui.VScroll1.Value(), -240);
}

TEST_F(ViewportTest, ReleasingTheMiddleButtonRestoresThePointer)
{
    const std::pair<std::int16_t, PointerShape> cases[] = {
        {0, PointerShape::Arrow}, {-20, PointerShape::Arrow}, {21, PointerShape::ArrowQuestion}};
    // The pointer after the release depends on ToolMode: 0 and -20 give the arrow, and 21 gives
    // the arrow with a question mark.
    for (auto [code, shape] : cases) {
        m.State.ToolMode = code;
        gestures.Picture2_MouseDown(4, 0, 5, 5);
        EXPECT_EQ(ui.Picture2.pointer, PointerShape::SizeAll);
        gestures.Picture2_MouseUp(4, 0, 5, 5);
        EXPECT_EQ(ui.Picture2.pointer, shape) << code;
    }
    // A left release leaves the pointer as the last case set it.
    gestures.Picture2_MouseUp(1, 0, 5, 5);
    EXPECT_EQ(ui.Picture2.pointer, PointerShape::ArrowQuestion) << "only the middle button's release";
}

TEST_F(ViewportTest, RestoringFallsBackToTheMaxima)
{
    LayOutWithMaxima(-541, -300);
    // Saved values that lie inside both ranges are applied as they are.
    view.SavedScroll = {-100, -50};
    view.RestoreScrollPositions();
    EXPECT_EQ(ui.VScroll1.Value(), -100);
    EXPECT_EQ(ui.HScroll1.Value(), -50);

    LayOutWithMaxima(-541, -30); // the picture became narrower: -50 no longer fits
    // One saved value out of range sends both bars to their maxima, and those maxima become the
    // new saved values.
    view.RestoreScrollPositions();
    EXPECT_EQ(ui.VScroll1.Value(), -541) << "both bars go to their maxima";
    EXPECT_EQ(ui.HScroll1.Value(), -30);
    EXPECT_EQ(view.SavedScroll.SavedV, -541);
    EXPECT_EQ(view.SavedScroll.SavedH, -30);
}

TEST_F(ViewportTest, ResizeCentresBeforeTheFirstFullScreenAndRestoresAfter)
{
    LayOutWithMaxima(-541, -300);
    ui.VScroll1.SetValue(-500);
    ui.HScroll1.SetValue(-10);
    ui.frmMain.state = WindowState::Maximized;
    // In ViewMode 0 a resize saves the positions (-500 down), then centres at -541/2.25 and
    // -300/2.15, that is -240 and -140; the maximized state disables Maximize and enables Full
    // Screen.
    view.Form_Resize(); // ViewMode 0
    EXPECT_EQ(ui.VScroll1.Value(), -240);
    EXPECT_EQ(ui.HScroll1.Value(), -140);
    EXPECT_EQ(view.SavedScroll.SavedV, -500);
    EXPECT_FALSE(ui.mnuMaximize.enabled);
    EXPECT_TRUE(ui.mnuFullScreen.enabled);
    EXPECT_TRUE(ui.VScroll1.box.visible && ui.HScroll1.box.visible && ui.txtCover.visible);

    view.ViewMode = 10;
    view.HideScrollBars();
    ui.VScroll1.SetValue(-500);
    ui.frmMain.state = WindowState::Normal;
    // In ViewMode 10 the resize keeps the current values: the -500 set after hiding the bars, and
    // the centred -140.
    view.Form_Resize();
    EXPECT_EQ(ui.VScroll1.Value(), -500);
    EXPECT_EQ(ui.HScroll1.Value(), -140);
    EXPECT_TRUE(ui.mnuMaximize.enabled);
    EXPECT_FALSE(ui.mnuFullScreen.enabled);
    EXPECT_FALSE(ui.VScroll1.box.visible) << "visibility is not touched in ViewMode 10";

    ui.frmMain.state = WindowState::Minimized;
    // A minimized window sets the menus as a normal one does.
    view.Form_Resize();
    EXPECT_TRUE(ui.mnuMaximize.enabled);
    EXPECT_FALSE(ui.mnuFullScreen.enabled);
}

TEST_F(ViewportTest, ThePanComesBeforeTheBandInOneMoveEvent)
{
    LayOutWithMaxima(-541, -300);
    view.CentrePicture();
    m.State.ToolMode = 2;
    gestures.Picture2_MouseDown(4, 0, 100, 100);
    // The pan moves V by +10 from -240 to -230, and the ToolMode 2 band is drawn after it, so the
    // band's first line ends at x 110.
    Drag(110, 110);
    EXPECT_EQ(ui.VScroll1.Value(), -230);
    ASSERT_EQ(ui.Picture2.lines.size(), 2u);
    EXPECT_EQ(ui.Picture2.lines[0].x2, 110);
}
