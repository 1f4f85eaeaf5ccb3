/*
 * Tests the window views on the document fixture: Maximize, Full Screen and the return from it,
 * and the middle-button pan while the view is full screen. Each test starts with a 3000 x 2000
 * picture, larger than the maximized viewport both ways, and with the window maximized. Full
 * screen sets ToolMode -20 and ViewMode 10, saves the scroll positions and hides the bars, menus
 * and Picture3. A left or right press ends it, and ViewMode stays 10, which makes later resizes
 * keep the scroll positions instead of centring.
 */
#include "DocumentFixture.h"

#include "measure/NumberText.h"

#include <tuple>

using platform::Appearance;
using platform::PointerShape;
using platform::SystemButtonFace;
using platform::WindowState;

namespace {

// Background that the full-screen view gives the window and Picture1.
constexpr platform::Colour kWhite = 0xFFFFFF;

class WindowViewsTest : public DocumentFixture {
protected:
    WindowViewsTest()
    {
        // A picture larger than the maximized viewport both ways, so that both bars travel.
        Paste(std::make_shared<fake::SizedPicture>(3000, 2000));
        views.mnuMaximize_Click();
    }

    // Visibility of the File, Edit, View, Help and Zoom menus, in that order.
    std::tuple<bool, bool, bool, bool, bool> MenusVisible() const
    {
        return {ui.mnuFile.visible, ui.mnuEdit.visible, ui.mnuView.visible, ui.mnuHelp.visible, ui.mnuZoom.visible};
    }

    bool BarsVisible() const { return ui.VScroll1.IsVisible() && ui.HScroll1.IsVisible() && ui.txtCover.visible; }
    // Not the negation of BarsVisible: each needs all three controls in the same state.
    bool BarsHidden() const { return !ui.VScroll1.IsVisible() && !ui.HScroll1.IsVisible() && !ui.txtCover.visible; }

    std::pair<int, int> Values() const { return {ui.VScroll1.Value(), ui.HScroll1.Value()}; }
};

} // namespace

TEST_F(WindowViewsTest, MaximizeLaysTheViewOutForTheNewSizeAndCentres)
{
    EXPECT_EQ(ui.frmMain.state, WindowState::Maximized);
    EXPECT_FALSE(ui.mnuMaximize.enabled) << "the resize event ran";
    EXPECT_TRUE(ui.mnuFullScreen.enabled);
    // The fake maximized window is 1280 wide, and the vertical bar takes 17 of that.
    EXPECT_EQ(ui.Picture1.box.w, 1280 - 17);
    // The picture's 2000 height plus the 112 margin exceeds the 900 - 17 viewport height, so the
    // maximum is negative.
    EXPECT_EQ(ui.VScroll1.Max(), measure::ToCoordinateClamped(900.0 - 17 - 2000 - 112));
    EXPECT_EQ(Values(), std::make_pair(int(measure::ToCoordinateClamped(ui.VScroll1.Max() / 2.25)),
                                       int(measure::ToCoordinateClamped(ui.HScroll1.Max() / 2.15))));

    // After a full-screen view a resize alone would keep the old place; Maximize centres.
    view.ViewMode = 10;
    ui.frmMain.state = WindowState::Normal;
    ui.VScroll1.SetValue(-5);
    // Maximize centres even in ViewMode 10, where a resize alone keeps the values.
    views.mnuMaximize_Click();
    EXPECT_EQ(ui.VScroll1.Value(), measure::ToCoordinateClamped(ui.VScroll1.Max() / 2.25));
}

TEST_F(WindowViewsTest, FullScreenHidesTheFurnitureAndInstructsLast)
{
    m.Command1_Click();
    Press(10, 10); // a construction line waits for its end
    ui.VScroll1.SetValue(-300);
    ui.HScroll1.SetValue(-100);

    bool completeBehindTheBox = false;
    // Runs while the instruction box is up, so it checks that every change of the full-screen view
    // is made before the box appears.
    ui.MsgBox.whileShown = [&] {
        completeBehindTheBox = m.State.ToolMode == -20 && BarsHidden() && !ui.Picture3.visible
                               && MenusVisible() == std::make_tuple(false, false, false, false, false)
                               && ui.Picture2.pointer == PointerShape::Arrow
                               && ui.frmMain.pointer == PointerShape::Arrow;
    };
    views.mnuFullScreen_Click();
    ui.MsgBox.whileShown = nullptr;

    EXPECT_TRUE(completeBehindTheBox);
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, "Click on the picture to restore the normal view");
    EXPECT_EQ(ui.MsgBox.shown.back().title, "Instruction");
    EXPECT_EQ(view.ViewMode, 10);
    // The scroll positions are saved as 16-bit values.
    EXPECT_EQ(std::tie(view.SavedScroll.SavedV, view.SavedScroll.SavedH),
              std::make_tuple(std::int16_t(-300), std::int16_t(-100)));
    EXPECT_EQ(Values(), std::make_pair(-300, -100)) << "the picture stays where it was";
    EXPECT_EQ(std::tie(ui.Picture1.box.left, ui.Picture1.box.top), std::make_tuple(10.0f, 82.0f));
    EXPECT_GE(ui.Picture1.box.w, 1920.0f) << "past the window's right edge";
    EXPECT_GE(ui.Picture1.box.h, 1080.0f);
    EXPECT_EQ(ui.frmMain.back, kWhite);
    EXPECT_EQ(ui.frmMain.appearance, Appearance::Flat);
    EXPECT_EQ(ui.Picture1.back, kWhite);
}

TEST_F(WindowViewsTest, ALeftOrRightPressRestoresTheNormalViewAndReachesNoTool)
{
    for (int button : {1, 2}) {
        ui.VScroll1.SetValue(-300);
        views.mnuFullScreen_Click();
        const auto lines = ui.Picture2.lines.size();
        // Buttons 1 and 2 are the left and the right press.
        Press(50, 60, button);
        EXPECT_EQ(m.State.ToolMode, 0) << button;
        EXPECT_EQ(ui.Picture2.lines.size(), lines) << "the press draws nothing";
        EXPECT_EQ(ui.frmMain.back, SystemButtonFace);
        EXPECT_EQ(ui.frmMain.appearance, Appearance::ThreeD);
        EXPECT_EQ(ui.Picture1.back, SystemButtonFace);
        EXPECT_TRUE(ui.Picture3.visible);
        EXPECT_EQ(MenusVisible(), std::make_tuple(true, true, true, true, true));
        EXPECT_TRUE(BarsVisible());
        EXPECT_EQ(ui.VScroll1.Value(), -300);
        EXPECT_EQ(view.ViewMode, 10) << "for the rest of the process";
        EXPECT_EQ(ui.Picture2.pointer, PointerShape::Arrow);
        EXPECT_EQ(m.State.InstructionText, "Full screen view cancelled");
        Press(50, 60, button);
        EXPECT_EQ(m.State.ToolMode, 0) << "the next press is an idle one";
    }
}

TEST_F(WindowViewsTest, TheMiddleButtonPansInTheFullScreenViewAndItsReleaseSetsTheArrow)
{
    views.mnuFullScreen_Click();
    const auto before = Values();
    Press(100, 100, 4);
    EXPECT_EQ(ui.Picture2.pointer, PointerShape::SizeAll);
    gestures.Picture2_MouseMove(4, 0, 80, 70);
    // The drag from (100, 100) to (80, 70) moves H by -20 and V by -30.
    EXPECT_EQ(Values(), std::make_pair(before.first - 30, before.second - 20));
    Release(4);
    EXPECT_EQ(ui.Picture2.pointer, PointerShape::Arrow);
    EXPECT_EQ(m.State.ToolMode, -20) << "still full screen";
}

TEST_F(WindowViewsTest, AfterTheFirstFullScreenAResizeKeepsTheScrollPositions)
{
    views.mnuFullScreen_Click();
    // This press ends the full-screen view, so the resize below runs in ViewMode 10.
    Press(1, 1);
    ui.VScroll1.SetValue(-400);
    ui.HScroll1.SetValue(-200);
    ui.frmMain.clientWidth = 1000;
    ui.frmMain.state = WindowState::Normal;
    view.Form_Resize();
    EXPECT_EQ(Values(), std::make_pair(-400, -200));
    EXPECT_TRUE(ui.mnuMaximize.enabled);
    EXPECT_FALSE(ui.mnuFullScreen.enabled);
}

TEST_F(WindowViewsTest, AMiddlePressOnlyStartsAPanInEveryCode)
{
    // The codes include idle (0), tool steps and full screen (-20); none of them reacts to a
    // middle press.
    for (std::int16_t code : {0, 1, 2, 21, 31, 36, 22, 37, -20}) {
        m.State.ToolMode = code;
        ui.Picture2.pointer = PointerShape::ArrowQuestion;
        const auto registers = m.State.Registers;
        const auto messages = ui.MsgBox.shown.size();
        Press(100.5f, 7.5f, 4);
        EXPECT_EQ(m.State.ToolMode, code);
        EXPECT_EQ(m.State.Registers.PX, registers.PX);
        EXPECT_EQ(m.State.Registers.AnchorX, registers.AnchorX);
        // The press point is rounded to whole pixels with halves going to the even neighbour, so
        // 100.5 gives 100 and 7.5 gives 8.
        EXPECT_EQ(std::tie(view.PanStartX, view.PanStartY), std::make_tuple(std::int16_t(100), std::int16_t(8)));
        EXPECT_EQ(ui.Picture2.pointer, PointerShape::SizeAll);
        EXPECT_TRUE(ui.Picture2.lines.empty());
        EXPECT_EQ(ui.MsgBox.shown.size(), messages);
    }
}
