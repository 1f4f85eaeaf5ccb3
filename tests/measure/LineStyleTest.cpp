/*
 * Checks the engine's line-style controls: the width box, the colour button, the rubber band drawn
 * while the pointer moves, and the reset of style and result labels. The fixture makes the fake
 * width box forward every text change to the engine. Setting text in the box therefore drives
 * cboLineWidth_Change just as typing would.
 */
#include "EngineFixture.h"

using platform::DrawMode;

namespace {

class LineStyleTest : public EngineFixture {
protected:
    LineStyleTest()
    {
        // Without this hook SetText would only change the fake box's text, and Picture2.width
        // would never follow it.
        ui.cboLineWidth.onChange = [this] { m.cboLineWidth_Change(); };
        // Every test starts from the width and colour that the reset test below checks.
        m.ResetLineStyleAndResults();
    }
    void Move(float x, float y) { m.RubberBand(x, y); }
};

} // namespace

TEST_F(LineStyleTest, TypedWidthTextsGiveTheirWidth)
{
    struct Case {
        const char* text;
        int width;
    };
    // Typed values below 1 give 1 and values above 8 give 8. Halves in between go to the even
    // width: 1.5 and 2.5 both give 2, and 7.5 gives 8. Texts that are not numbers at all, and the
    // empty text, give 1.
    const Case cases[] = {
        {"", 1},    {"0", 1}, {"-5", 1},  {"abc", 1}, {"1", 1}, {"1.4", 1}, {"1.5", 2},
        {"2.5", 2}, {"5", 5}, {"7.5", 8}, {"8", 8},   {"9", 8}, {"150", 8}, {" 6 ", 6},
    };
    for (const Case& c : cases) {
        ui.cboLineWidth.SetText(c.text);
        EXPECT_EQ(ui.Picture2.width, c.width) << '"' << c.text << '"';
    }
    ui.cboLineWidth.SetText("5");
    ui.cboLineWidth.SetText("3x"); // in range, yet not a number: the width stays
    EXPECT_EQ(ui.Picture2.width, 5);
    EXPECT_EQ(m.State.InstructionText, "Line width selected");
}

TEST_F(LineStyleTest, ChoosingFromTheListAndFocusingTheBox)
{
    ui.cboLineWidth.text = "7";
    m.cboLineWidth_Click();
    EXPECT_EQ(ui.Picture2.width, 7);
    m.cboLineWidth_GotFocus();
    EXPECT_EQ(ui.cboLineWidth.tip, "Select a line width");
    EXPECT_EQ(m.State.InstructionText, "Select the line width of your choice from the menu");
}

TEST_F(LineStyleTest, TheBandFollowsThePointerOnlyInBandStates)
{
    // In these codes a move must draw nothing. The list is never cleared in this loop, so any
    // stray draw in an earlier code also fails the later checks.
    for (std::int16_t code : {0, 1, 10, 20, 30, 35, 40, 400, 800, 3, 13, 22, 32, 37, -20}) {
        m.State.ToolMode = code;
        Move(50, 60);
        EXPECT_TRUE(ui.Picture2.lines.empty()) << "code " << code;
    }
    // In these codes each move draws two lines, the new band and the old one inverted away. The
    // list is cleared first because the previous iteration drew into it.
    for (std::int16_t code : {2, 11, 12, 21, 31, 36, 41, 399, 401, 799, 801, 32767}) {
        ui.Picture2.lines.clear();
        m.State.ToolMode = code;
        Move(50, 60);
        EXPECT_EQ(ui.Picture2.lines.size(), 2u) << "code " << code;
    }
}

TEST_F(LineStyleTest, EachMoveDrawsTheNewBandThenInvertsTheOldOneAway)
{
    // Command1 starts a construction line, so the first press anchors the band at (10, 20).
    m.Command1_Click();
    Press(10, 20);
    ui.cboLineWidth.SetText("4");
    Move(30.5f, 40.5f); // rounds to (30, 40)
    Move(31, 41);
    using L = fake::LineCall;
    // Each move draws the new band first and then inverts the previous band away. Before the first
    // move the previous band is the anchor point itself, hence the zero-length line.
    const std::vector<L> expected{
        {10, 20, 30, 40, 0, DrawMode::Invert, 4},
        {10, 20, 10, 20, 0, DrawMode::Invert, 4}, // zero length at first
        {10, 20, 31, 41, 0, DrawMode::Invert, 4},
        {10, 20, 30, 40, 0, DrawMode::Invert, 4},
    };
    EXPECT_EQ(ui.Picture2.lines, expected);
    // The band end kept for the next inversion is the last pointer position.
    EXPECT_EQ(m.State.Registers.BandX[0], 31);
    EXPECT_EQ(m.State.Registers.BandY[0], 41);

    // The press where the pointer rests covers the band with the fixed segment.
    Press(31, 41);
    EXPECT_EQ(ui.Picture2.lines.back(), (L{10, 20, 31, 41, 0, DrawMode::Copy, 4}));
}

TEST_F(LineStyleTest, APointerBeyondSixteenBitsIsHeldAtTheEdge)
{
    m.State.ToolMode = 2;
    // A position far outside 16 bits is pinned to the nearest edge instead of being dropped, so
    // the band still has an end to invert later.
    Move(1e6f, -1e6f);
    EXPECT_EQ(m.State.Registers.BandX[0], 32767);
    EXPECT_EQ(m.State.Registers.BandY[0], -32768);
}

TEST_F(LineStyleTest, TheColourButtonSetsTheLineColourOrChangesNothingOnCancel)
{
    // The fake dialog hands out queued colours in turn; with the queue empty, the next click
    // behaves as a cancel.
    ui.CommonDialog1.chosenColours.push_back(platform::Rgb(200, 10, 10));
    m.cmdColour_Click();
    EXPECT_EQ(m.State.LineColour, platform::Rgb(200, 10, 10));
    EXPECT_EQ(ui.lblCurrentColor.back, platform::Rgb(200, 10, 10));
    EXPECT_EQ(ui.CommonDialog1.colour, platform::Rgb(200, 10, 10));
    EXPECT_EQ(m.State.InstructionText, "Color selected");

    m.cmdColour_Click(); // cancelled
    EXPECT_EQ(m.State.LineColour, platform::Rgb(200, 10, 10));
    EXPECT_EQ(ui.lblCurrentColor.back, platform::Rgb(200, 10, 10));
    EXPECT_EQ(m.State.InstructionText, "Select the line Color of choice from the menu");

    m.Command1_Click();
    Press(1, 1);
    Press(9, 9);
    // Later segments are drawn in the chosen colour.
    EXPECT_EQ(ui.Picture2.lines.back().colour, platform::Rgb(200, 10, 10));
}

TEST_F(LineStyleTest, ResetGivesWidthThreeBlackAndBlankResults)
{
    ui.CommonDialog1.chosenColours.push_back(platform::Rgb(1, 2, 3));
    m.cmdColour_Click();
    ui.cboLineWidth.SetText("7");
    m.State.LastDistance = 2.5f;
    m.UpdateResultsPanel();
    m.State.ToolMode = 31;
    m.SetInstruction("File is loaded");

    // The reset touches only the width, the colour and the distance label. The tool mode, last
    // distance and instruction set above must survive it.
    m.ResetLineStyleAndResults();
    EXPECT_EQ(ui.cboLineWidth.text, "3");
    EXPECT_EQ(ui.Picture2.width, 3);
    EXPECT_EQ(ui.lblLastDistance.caption, "");
    EXPECT_EQ(ui.lblCurrentColor.back, 0u);
    EXPECT_EQ(ui.CommonDialog1.colour, 0u) << "the next colour dialog opens on black";
    EXPECT_EQ(m.State.LineColour, 0u);
    EXPECT_EQ(m.State.ToolMode, 31);
    EXPECT_EQ(m.State.LastDistance, 2.5f);
    EXPECT_EQ(m.State.InstructionText, "File is loaded");
}
