/*
 * Checks the two-press tools: the scale calibration, the 2D and 3D distances and the construction
 * line, and how the zoom relation rescales a calibration. Calibration reads the typed real length
 * leniently and divides it by the pixel length between the two presses. On success it enables the
 * distance, curve, area and hydraulic-radius buttons. Refused answers, and results a float cannot
 * hold, leave the engine in a stopped code that asks for a tool to be chosen again.
 */
#include "EngineFixture.h"

using measure::Code::Idle;
using platform::DrawMode;
using platform::PointerShape;

namespace {
class StraightLineToolsTest : public EngineFixture {};
} // namespace

TEST_F(StraightLineToolsTest, ScaleThenDistancesGiveTheWorkedExample)
{
    // The presses are 500 pixels apart (a 3-4-5 triangle), so 25 units give 0.05 units per pixel.
    Calibrate(0, 0, 300, 400, "25");
    EXPECT_EQ(m.State.UnitsPerPixel, 0.05f);
    EXPECT_EQ(m.State.BaseUnitsPerPixel, 0.05f);
    EXPECT_EQ(m.State.ToolMode, Idle);
    EXPECT_TRUE(ui.MsgBox.shown.empty()) << "an accepted scale shows nothing";
    ASSERT_EQ(ui.InputBox.asked.size(), 1u);
    EXPECT_EQ(ui.InputBox.asked[0].prompt, "What is the real distance between the selected points ?");
    EXPECT_EQ(ui.InputBox.asked[0].title, "Scale the picture");
    EXPECT_TRUE(ui.Command4.enabled && ui.Command6.enabled && ui.Command7.enabled && ui.Command8.enabled);
    EXPECT_EQ(ui.lblLastDistance.caption, "") << "accepting a scale does not refresh the panel";
    ASSERT_EQ(ui.Picture2.lines.size(), 1u);
    EXPECT_EQ(ui.Picture2.lines[0], (fake::LineCall{0, 0, 300, 400, 0, DrawMode::Copy, 1}));
    EXPECT_EQ(ui.Picture2.pointer, PointerShape::Default);

    // Cancel chooses 2D: (0, 0) to (30, 40) is 50 pixels, or 2.5 units.
    ChooseDistance(false);
    Press(0, 0);
    Press(30, 40);
    EXPECT_EQ(LastMessage().prompt, "The distance is: 2.5");
    EXPECT_EQ(LastMessage().title, "Converted 2D-length");
    EXPECT_EQ(ui.lblLastDistance.caption, "2.5");
    EXPECT_EQ(m.State.LastDistance, 2.5f);
    EXPECT_EQ(m.State.ToolMode, Idle);

    // The depth is squared, so its sign does not matter: sqrt(2.5² + 5²) is 5.59 for both. The
    // message keeps more decimals than the panel's one.
    for (const char* depth : {"5", "-5"}) {
        ChooseDistance(true);
        Press(0, 0);
        ui.InputBox.answers.push_back(depth);
        Press(30, 40);
        // The typed depth text is stored exactly as given.
        EXPECT_EQ(m.State.DepthText, depth);
        EXPECT_EQ(ui.InputBox.asked.back().prompt, "What is the difference in depth between the two points ?");
        EXPECT_EQ(ui.InputBox.asked.back().title, "Perpendicular depth difference");
        EXPECT_EQ(LastMessage().prompt, "The distance is: 5.59") << "depth " << depth;
        EXPECT_EQ(LastMessage().title, "Converted 3D-length");
        EXPECT_EQ(ui.lblLastDistance.caption, "5.6");
        EXPECT_EQ(m.State.ToolMode, Idle);
    }

    ChooseDistance(true);
    Press(0, 0);
    ui.InputBox.answers.push_back("0");
    Press(30, 40);
    EXPECT_EQ(LastMessage().prompt, "The distance is: 2.5") << "a depth of 0 is the 2D distance";
}

TEST_F(StraightLineToolsTest, ScaleAnswersAreReadLenientlyAndRefusedUnlessPositive)
{
    // "25 m" reads its leading 25. In "1,5" the comma ends the number, so it reads 1, and 1 / 500
    // = 0.002.
    struct Case {
        const char* answer;
        float unitsPerPixel; // 0: refused
    };
    // clang-format off
    const Case cases[] = {
        {"25 m", 0.05f}, {"1,5", 0.002f}, {"abc", 0}, {"0", 0}, {"-3", 0}, {"", 0},
        {"1e300", 0},   // the ratio does not fit a 32-bit float
        {"1e-50", 0},   // nor does this one: it would become 0
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case gets a fresh window and engine, so the message list and button states start
        // anew.
        fake::MainWindow ui;
        measure::MeasureModule m(ui.controls);
        m.InitialiseMeasurementState();
        // With a scale already in force, the test can check that a refused answer leaves it
        // standing.
        m.State.UnitsPerPixel = m.State.BaseUnitsPerPixel = 7; // a scale already in force
        m.Command3_Click();
        m.Picture2_MouseDown(1, 0, 0, 0);
        ui.InputBox.answers.push_back(c.answer);
        // The second point is pressed with button 2, and the calibration takes it as a point all
        // the same.
        m.Picture2_MouseDown(2, 0, 300, 400);
        if (c.unitsPerPixel > 0) {
            EXPECT_EQ(m.State.UnitsPerPixel, c.unitsPerPixel) << c.answer;
            EXPECT_EQ(m.State.ToolMode, Idle) << c.answer;
            EXPECT_TRUE(ui.MsgBox.shown.empty()) << c.answer;
            continue;
        }
        ASSERT_EQ(ui.MsgBox.shown.size(), 1u) << c.answer;
        EXPECT_EQ(ui.MsgBox.shown[0].prompt, "Select a number greater than zero");
        EXPECT_EQ(ui.MsgBox.shown[0].title, "Invalid selection");
        EXPECT_EQ(m.State.ToolMode, 22) << c.answer;
        EXPECT_EQ(m.State.UnitsPerPixel, 7.0f) << "the previous scale stays in force";
        // A refused scale leaves the distance tool disabled.
        EXPECT_FALSE(ui.Command4.enabled);
        EXPECT_EQ(ui.Picture2.lines.size(), 1u) << "the drawn line stays";
        m.Picture2_MouseDown(1, 0, 5, 5);
        EXPECT_EQ(m.State.ToolMode, 22) << "presses do nothing until a tool is chosen";
        EXPECT_EQ(ui.Picture2.lines.size(), 1u);
    }
}

TEST_F(StraightLineToolsTest, AScaleOnOnePixelIsRefused)
{
    // Both presses round to (10, 10), a length of 0 pixels, so no ratio exists. The scale is
    // refused like a non-positive answer.
    Calibrate(10, 10, 10.4f, 9.6f, "25");
    EXPECT_EQ(LastMessage().prompt, "Select a number greater than zero");
    EXPECT_EQ(m.State.ToolMode, 22);
    EXPECT_EQ(m.State.UnitsPerPixel, 0.0f);
}

TEST_F(StraightLineToolsTest, DepthAnswersThatGiveNoResultKeepCode37)
{
    Calibrate(0, 0, 300, 400, "25");
    ChooseDistance(true);
    Press(0, 0);
    // The message count before the empty answer, to show that cancelling adds nothing.
    const auto messagesBefore = ui.MsgBox.shown.size();
    Press(30, 40); // cancelled: the empty answer
    EXPECT_EQ(m.State.ToolMode, 37);
    EXPECT_EQ(ui.MsgBox.shown.size(), messagesBefore) << "an empty depth shows nothing";

    ChooseDistance(true);
    Press(0, 0);
    ui.InputBox.answers.push_back("five");
    // A non-numeric depth is reported. The engine then stays at 37 and ignores further presses.
    Press(30, 40);
    EXPECT_EQ(LastMessage().prompt, "The depth difference must be a number");
    EXPECT_EQ(m.State.ToolMode, 37);
    EXPECT_EQ(m.State.LastDistance, 0.0f);
    Press(50, 50);
    EXPECT_EQ(m.State.ToolMode, 37);
}

TEST_F(StraightLineToolsTest, ADistanceOnOnePixelIsZeroAndLeavesTheLabelBlank)
{
    Calibrate(0, 0, 300, 400, "25");
    ChooseDistance(false);
    Press(7, 7);
    // This press rounds to (7, 7), so the distance is 0, which the panel shows blank.
    Press(7.2f, 6.9f);
    EXPECT_EQ(LastMessage().prompt, "The distance is: 0");
    EXPECT_EQ(ui.lblLastDistance.caption, "");
}

TEST_F(StraightLineToolsTest, ADistanceTooLargeForAFloatIsRefusedNotShownAsInfinity)
{
    // One pixel for 3e38 units makes the ratio 3e38, which is accepted because it still fits a
    // float.
    Calibrate(0, 0, 1, 0, "3e38");
    ASSERT_EQ(m.State.UnitsPerPixel, 3e38f);
    ChooseDistance(false);
    Press(0, 0);
    // 500 pixels times 3e38 overflows, so the distance is refused: the code becomes 32 and the
    // stored distance stays 0.
    Press(300, 400);
    EXPECT_EQ(LastMessage().prompt, "The distance is too large to be shown");
    EXPECT_EQ(m.State.ToolMode, 32);
    EXPECT_EQ(m.State.LastDistance, 0.0f);
    EXPECT_EQ(m.State.InstructionText, "Measurement stopped: choose a tool to start again");

    ChooseDistance(true);
    Press(0, 0);
    // The one-pixel segment is already 3e38 units, and a depth of 1e300 is far beyond float range,
    // so the 3D distance is refused and leaves code 37.
    ui.InputBox.answers.push_back("1e300");
    Press(0, 1);
    EXPECT_EQ(LastMessage().prompt, "The distance is too large to be shown");
    EXPECT_EQ(m.State.ToolMode, 37);
}

TEST_F(StraightLineToolsTest, AConstructionLineReportsNothingAndRefreshesOnlyTheSwatch)
{
    // These are values a reporting tool would overwrite; here they must come out unchanged.
    m.State.LastDistance = 4;
    ui.CommonDialog1.colour = platform::Rgb(255, 0, 0);
    m.State.LineColour = platform::Rgb(255, 0, 0);
    m.Command1_Click();
    Press(1, 2);
    // A right press ends the construction line too.
    Press(30, 40, 2);
    EXPECT_EQ(m.State.ToolMode, Idle);
    EXPECT_TRUE(ui.MsgBox.shown.empty());
    EXPECT_EQ(m.State.LastDistance, 4.0f);
    // The refresh after a construction line leaves the distance label blank rather than showing
    // the stored 4, while the swatch shows the colour.
    EXPECT_EQ(ui.lblLastDistance.caption, "");
    EXPECT_EQ(ui.lblCurrentColor.back, platform::Rgb(255, 0, 0));
    ASSERT_EQ(ui.Picture2.lines.size(), 1u);
    EXPECT_EQ(ui.Picture2.lines[0], (fake::LineCall{1, 2, 30, 40, platform::Rgb(255, 0, 0), DrawMode::Copy, 1}));
}

TEST_F(StraightLineToolsTest, TheZoomRelationKeepsTheScaleTrue)
{
    Calibrate(0, 0, 300, 400, "25");
    struct Case {
        float zoom, unitsPerPixel;
    };
    // The expectations match BaseUnitsPerPixel times ZoomAtScale over ZoomFactor: 0.05 * 1 / 2 =
    // 0.025 and 0.05 * 1 / 0.25 = 0.2. The base and the zoom at calibration never change.
    for (const Case c : {Case{2, 0.025f}, Case{0.25f, 0.2f}, Case{1, 0.05f}}) {
        m.State.ZoomFactor = c.zoom;
        m.ApplyZoomRelation();
        EXPECT_EQ(m.State.UnitsPerPixel, c.unitsPerPixel) << "zoom " << c.zoom;
        EXPECT_EQ(m.State.BaseUnitsPerPixel, 0.05f);
        EXPECT_EQ(m.State.ZoomAtScale, 1.0f);
    }

    // The same real segment pressed at 200% measures the same.
    m.State.ZoomFactor = 2;
    m.ApplyZoomRelation();
    ChooseDistance(false);
    Press(0, 0);
    // At 200% the same segment spans 100 pixels, and 100 * 0.025 = 2.5.
    Press(60, 80);
    EXPECT_EQ(LastMessage().prompt, "The distance is: 2.5");
}

TEST_F(StraightLineToolsTest, TheCalibrationIsBookedAtTheZoomOfItsPoints)
{
    // The button at 200%, both points pressed at 100%: the scale is that of 100%, not
    // one skewed by the ratio of the two zooms.
    m.State.ZoomFactor = 2;
    // The zoom changes between the button and the presses; the zoom booked must be the one at the
    // presses.
    m.Command3_Click();
    m.State.ZoomFactor = 1;
    Press(0, 0);
    ui.InputBox.answers.push_back("25");
    Press(300, 400);
    EXPECT_EQ(m.State.ZoomAtScale, 1.0f);
    m.State.ZoomFactor = 2;
    m.ApplyZoomRelation();
    // Booked at zoom 1, the scale at 200% is 0.05 / 2.
    EXPECT_EQ(m.State.UnitsPerPixel, 0.025f);
}

TEST_F(StraightLineToolsTest, AScaleThatAFloatCannotCarryToTheNewZoomIsRefused)
{
    struct Case {
        float zoomAtScale;
        const char* answer; // over one pixel
        float newZoom;
    };
    // Four times a ratio near the largest float overflows; a sixteenth of the smallest
    // one rounds to 0. Either would make every later distance read 0 or infinite.
    for (const Case c : {Case{1, "3e38", 0.25f}, Case{0.25f, "1e-45", 4}}) {
        // A fresh engine for each case, so the case's zoom is the one at calibration.
        fake::MainWindow fresh;
        measure::MeasureModule mm(fresh.controls);
        mm.InitialiseMeasurementState();
        mm.State.ZoomFactor = c.zoomAtScale;
        mm.Command3_Click();
        mm.Picture2_MouseDown(1, 0, 0, 0);
        fresh.InputBox.answers.push_back(c.answer);
        // The points are one pixel apart, so the ratio equals the typed number.
        mm.Picture2_MouseDown(1, 0, 1, 0);
        ASSERT_TRUE(fresh.Command4.enabled) << c.answer;
        ASSERT_GT(mm.State.UnitsPerPixel, 0.0f) << c.answer;

        // A 2D distance waiting for its second point when the zoom changes.
        fresh.MsgBox.answers.push_back(platform::MessageBox::Cancel);
        mm.Command4_Click();
        mm.Picture2_MouseDown(1, 0, 5, 5);

        // The zoom change arrives while a distance has begun. It must both refuse the scale and
        // drop the half-finished distance.
        mm.State.ZoomFactor = c.newZoom;
        mm.ApplyZoomRelation();
        EXPECT_EQ(fresh.MsgBox.shown.back().title, "Invalid scale") << c.answer;
        EXPECT_FALSE(fresh.Command4.enabled || fresh.Command6.enabled || fresh.Command7.enabled
                     || fresh.Command8.enabled)
            << c.answer;
        EXPECT_EQ(mm.State.ToolMode, 0) << "the begun distance cannot finish with no scale";
        const auto messages = fresh.MsgBox.shown.size();
        // With the scale dropped, this press cannot complete the distance, so no message appears.
        mm.Picture2_MouseDown(1, 0, 50, 50);
        EXPECT_EQ(fresh.MsgBox.shown.size(), messages) << "no distance is reported";
    }
}

TEST_F(StraightLineToolsTest, ADeadEndAsksForAToolInsteadOfPoints)
{
    const std::string stopped = "Measurement stopped: choose a tool to start again";
    // A "0" answer refuses the scale, and the instruction switches to the stopped text.
    Calibrate(0, 0, 300, 400, "0");
    EXPECT_EQ(m.State.ToolMode, 22);
    EXPECT_EQ(m.State.InstructionText, stopped);

    // The second calibration on the same engine is accepted. Its instruction stays the one the
    // scale button set.
    Calibrate(0, 0, 300, 400, "25");
    EXPECT_EQ(m.State.InstructionText,
              "Click the begin and end points of the known distance, they must be on the same plane")
        << "an accepted scale leaves the instruction alone";

    ChooseDistance(true);
    Press(0, 0);
    Press(30, 40); // the depth question cancelled
    EXPECT_EQ(m.State.ToolMode, 37);
    EXPECT_EQ(m.State.InstructionText, stopped);

    // Starting a new distance replaces the stopped text with the tool's own instruction.
    ChooseDistance(false);
    Press(0, 0);
    Press(30, 40);
    EXPECT_EQ(m.State.InstructionText, "Click the begin and end points of the unknown distance");
}
