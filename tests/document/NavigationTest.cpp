// Moving about the picture as in every viewer: the wheel scrolls, Ctrl+wheel and
// Ctrl+Plus/Minus step through the zoom table keeping a picture point where it is, and
// stop with a word instead of a box where the surface would be too big; the live tool's
// button shows pressed.

#include "DocumentFixture.h"

#include "measure/NumberText.h"

#include <cmath>

using platform::MessageBox;

namespace {

// Modifier flags and the delta of one wheel notch. The fifth argument of Picture1_Wheel takes
// kCtrl to zoom or kShift to scroll sideways. A notch in one direction and its negation scroll or
// zoom opposite ways.
constexpr int kCtrl = 2, kShift = 1, kNotch = 120;

// Each test starts with a 2000 x 1500 picture pasted in and every zoom item enabled, so any step
// of the zoom table can be chosen.
class NavigationTest : public DocumentFixture {
protected:
    NavigationTest()
    {
        Paste(std::make_shared<fake::SizedPicture>(2000, 1500));
        // Pasting leaves the item of the zoom in force disabled; enabling them all gives every
        // test the same menu.
        for (auto& item : ui.zoomItems)
            item.enabled = true;
    }

    // Where a surface point shows in the viewport.
    double ViewX(double surfaceX) const { return ui.Picture2.left + surfaceX; }
    // Surface coordinates become viewport coordinates by adding the picture's offset, which moves
    // as the bars and the zoom change.
    double ViewY(double surfaceY) const { return ui.Picture2.top + surfaceY; }
};

} // namespace

TEST_F(NavigationTest, TheWheelMovesThePictureAsViewersDoWithinTheBarsRanges)
{
    // Later checks are relative to where the fixture left the bars, not to absolute positions.
    const int h = ui.HScroll1.Value(), v = ui.VScroll1.Value();
    program.Picture1_Wheel(0, -kNotch, 0, 0, 0, 100, 100); // a notch towards the user
    // One notch moves the bar by 60, the three lines of text the message names.
    EXPECT_EQ(ui.VScroll1.Value(), v - 60) << "the picture moves up three lines of text: what lies below shows";
    // The picture's top must follow the bar's new value with an offset of 20.
    EXPECT_EQ(ui.Picture2.top, float(ui.VScroll1.Value() + 20)) << "through the bar's own change handling";
    // With Shift the same notch moves only the horizontal bar; the vertical one stays at v - 60.
    program.Picture1_Wheel(0, -kNotch, 0, 0, kShift, 100, 100);
    EXPECT_EQ(ui.HScroll1.Value(), h - 60) << "Shift turns the wheel sideways";
    EXPECT_EQ(ui.VScroll1.Value(), v - 60);

    // A touchpad's fine steps add up to the same.
    for (int i = 0; i < 8; ++i)
        program.Picture1_Wheel(0, -15, 0, 0, 0, 100, 100);
    // Eight deltas of -15 add up to -120, one notch, so the bar moves a further 60. Small deltas
    // must add up rather than each be lost.
    EXPECT_EQ(ui.VScroll1.Value(), v - 120);
    program.Picture1_Wheel(0, 0, 0, 7, 0, 100, 100); // pixel deltas where the touchpad gives them
    // A pixel delta of 7 moves the bar back by exactly 7, from v - 120 to v - 113.
    EXPECT_EQ(ui.VScroll1.Value(), v - 113);

    // 200 notches the other way ask for 12000, far past the range, so the bar must stop at its
    // end.
    for (int i = 0; i < 200; ++i)
        program.Picture1_Wheel(0, kNotch, 0, 0, 0, 100, 100);
    // std::max keeps the expected end at 0 should Max be negative.
    EXPECT_EQ(ui.VScroll1.Value(), std::max<int>(0, ui.VScroll1.Max())) << "held at the end of the range";
    EXPECT_TRUE(ui.MsgBox.shown.empty());
}

TEST_F(NavigationTest, CtrlWheelStepsTheZoomAndKeepsThePicturePointUnderThePointer)
{
    // The pointer over surface point (700, 400) at 100%.
    const double pointerX = ViewX(700), pointerY = ViewY(400);
    // Four notches in climb the table from 1 through 1.25, 1.5 and 1.75 to 2; one notch out comes
    // back to 1.75.
    const float steps[] = {1.25f, 1.5f, 1.75f, 2, 1.75f};
    const int notches[] = {-kNotch, -kNotch, -kNotch, -kNotch, kNotch};
    double pictureX = 700, pictureY = 400;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i]);
        const float zoom = m.State.ZoomFactor;
        // The pointer's surface position is taken afresh each step, because every zoom moves the
        // surface under the fixed pointer.
        const double sx = pointerX - ui.Picture2.left, sy = pointerY - ui.Picture2.top;
        // The delta passed is the negation of notches[i], so the zoom-in steps pass +120 with
        // Ctrl.
        program.Picture1_Wheel(0, -notches[i], 0, 0, kCtrl, float(sx), float(sy));
        EXPECT_EQ(m.State.ZoomFactor, steps[i]);
        // The picture point under the pointer is its surface position over the old zoom. On the
        // first step 700 / 1 = 700 becomes surface 875 at 1.25, so the surface must shift by 175
        // for ViewX to land back on pointerX.
        pictureX = sx / zoom;
        pictureY = sy / zoom;
        EXPECT_NEAR(ViewX(pictureX * steps[i]), pointerX, 1.0) << "the picture point stays under the pointer";
        EXPECT_NEAR(ViewY(pictureY * steps[i]), pointerY, 1.0);
        EXPECT_EQ(m.State.InstructionText,
                  "Picture is zoomed to " + measure::SingleText(steps[i], ui.Locale) + " times it original size");
    }
    // The item for the final 1.75 is the only one a menu choice would disable.
    EXPECT_FALSE(ui.zoomItems[6].enabled) << "the menu marks the zoom in force, as for the menu";
    EXPECT_EQ(ui.lblCurrentZoom.Caption(), "1.75");
}

TEST_F(NavigationTest, ZoomStopsWhereTheSurfaceWouldBeTooBigWithAWordAndNoBox)
{
    // At 250% this picture is 30000 wide, within the side limit; the next step, 300%, would be
    // 36000.
    Paste(std::make_shared<fake::SizedPicture>(12000, 9000)); // 300% would be 36000 wide
    // The new paste marks the zoom item again, so every item is enabled again.
    for (auto& item : ui.zoomItems)
        item.enabled = true;
    doc.mnuZoom_Click(8); // 250%: 30000 wide
    // Messages already shown are counted so that only the wheel's own would show.
    const auto shown = ui.MsgBox.shown.size();
    program.Picture1_Wheel(0, kNotch, 0, 0, kCtrl, 10, 10);
    EXPECT_EQ(m.State.ZoomFactor, 2.5f);
    EXPECT_EQ(ui.MsgBox.shown.size(), shown) << "no message box";
    EXPECT_EQ(m.State.InstructionText,
              "The picture cannot be shown larger than 2.5 times: the surface would be too big");
    // The keys still step from 2.5: out to 2, then in again only as far as 2.5.
    program.ZoomOutKey();
    EXPECT_EQ(m.State.ZoomFactor, 2.0f);
    program.ZoomInKey();
    EXPECT_EQ(m.State.ZoomFactor, 2.5f);
}

TEST_F(NavigationTest, CtrlPlusAndMinusZoomAboutTheViewportsCentre)
{
    // A 1000 x 800 client area, laid out by Form_Resize before the centre is read.
    ui.frmMain.clientWidth = 1000;
    ui.frmMain.clientHeight = 800;
    view.Form_Resize();
    // The surface point at the viewport's centre scales with the zoom: a centre at 500 must move
    // to 625 at 1.25.
    const double cx = view.CentreX(), cy = view.CentreY();
    program.ZoomInKey();
    EXPECT_EQ(m.State.ZoomFactor, 1.25f);
    EXPECT_NEAR(view.CentreX(), cx * 1.25, 1.0);
    EXPECT_NEAR(view.CentreY(), cy * 1.25, 1.0);
    // Two steps out from 1.25 pass 1 and stop at 0.75.
    program.ZoomOutKey();
    program.ZoomOutKey();
    EXPECT_EQ(m.State.ZoomFactor, 0.75f);

    // The full-screen view stays as it is until a press ends it.
    views.mnuFullScreen_Click();
    const int v = ui.VScroll1.Value();
    program.ZoomInKey();
    program.Picture1_Wheel(0, kNotch, 0, 0, kCtrl, 10, 10);
    program.Picture1_Wheel(0, -kNotch, 0, 0, 0, 10, 10);
    EXPECT_EQ(m.State.ZoomFactor, 0.75f);
    EXPECT_EQ(ui.VScroll1.Value(), v);
}

TEST_F(NavigationTest, TheLiveToolsButtonShowsPressedUntilItsMeasurementEnds)
{
    // Names of the checked tool buttons, in a fixed order, so the result shows both which buttons
    // are checked and how many.
    const auto checked = [this] {
        std::string which;
        for (const auto& [name, button] : {std::pair{"1", &ui.Command1},
                                           {"2", &ui.Command2},
                                           {"3", &ui.Command3},
                                           {"4", &ui.Command4},
                                           {"6", &ui.Command6},
                                           {"7", &ui.Command7},
                                           {"8", &ui.Command8}})
            if (button->checked)
                which += name;
        return which;
    };
    m.Command2_Click();
    EXPECT_EQ(checked(), "2");
    // The angle tool stays pressed through its first two points; the third ends the measurement
    // and releases it.
    Press(10, 10);
    Press(50, 10);
    EXPECT_EQ(checked(), "2");
    Press(50, 50);
    EXPECT_EQ(checked(), "") << "the angle is measured";
    // The question Command4 asks is answered with Ok before the click.
    ui.MsgBox.answers.push_back(MessageBox::Ok);
    m.Command4_Click();
    EXPECT_EQ(checked(), "4");
    // Choosing another tool moves the pressed look to it; two presses finish the construction line
    // and release it.
    m.Command1_Click();
    EXPECT_EQ(checked(), "1") << "choosing another tool";
    Press(10, 10);
    Press(20, 20);
    EXPECT_EQ(checked(), "");
}
