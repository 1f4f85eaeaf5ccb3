/*
 * Checks how the measure module routes mouse presses by its ToolMode code: which codes start a
 * segment, which ignore presses, how the full-screen code and other buttons are handled, and how
 * out-of-range points are refused. It also checks what each tool button and the distance question
 * set. Cases inside one test share a fixture, so later cases start from the state earlier ones
 * left.
 */
#include "EngineFixture.h"

#include <tuple>

using platform::PointerShape;

namespace {

// Everything a press can change, to compare before and after.
auto Snapshot(const measure::MeasureModule& m, const fake::MainWindow& ui)
{
    // Comparing one tuple makes any changed element fail the check.
    const auto& r = m.State.Registers;
    return std::make_tuple(m.State.ToolMode, r.PX, r.PY, r.AnchorX, r.AnchorY, r.BandX, r.BandY,
                           ui.Picture2.lines.size(), ui.Picture2.pointer, ui.MsgBox.shown.size(),
                           ui.InputBox.asked.size());
}

class DispatchTest : public EngineFixture {};

} // namespace

TEST_F(DispatchTest, TheFirstPressOfATwoPointToolOrACurveBeginsASegment)
{
    // Codes 1, 10, 20, 30, 35 and 40 wait for a first point, and each press moves to the next
    // code. The point (10.5, 11.5) is stored as (10, 12), with halves going to the even whole
    // number, and the band's anchor and drawn end both start there.
    for (std::int16_t code : {1, 10, 20, 30, 35, 40}) {
        for (int button : {1, 2}) {
            m.State.ToolMode = code;
            Press(10.5f, 11.5f, button);
            const auto& r = m.State.Registers;
            EXPECT_EQ(m.State.ToolMode, code + 1) << code;
            EXPECT_EQ(r.PX[0], 10);
            EXPECT_EQ(r.PY[0], 12);
            EXPECT_EQ(std::tie(r.AnchorX, r.AnchorY), std::make_tuple(std::int16_t(10), std::int16_t(12)));
            EXPECT_EQ(std::tie(r.BandX[0], r.BandY[0]), std::make_tuple(std::int16_t(10), std::int16_t(12)));
            EXPECT_TRUE(ui.Picture2.lines.empty()) << "a first point draws nothing";
        }
    }
}

TEST_F(DispatchTest, PressesInIdleAndDeadEndCodesChangeNothing)
{
    // 0 is idle and 3, 13, 22, 32 and 37 follow a finished or stopped measurement; -5 and 5 are
    // included with them and must likewise change nothing for either button.
    for (std::int16_t code : {0, 3, 13, 22, 32, 37, -5, 5}) {
        m.State.ToolMode = code;
        const auto before = Snapshot(m, ui);
        Press(50, 60, 1);
        Press(50, 60, 2);
        EXPECT_EQ(Snapshot(m, ui), before) << "code " << code;
    }
}

TEST_F(DispatchTest, AFullScreenPressGoesToTheViewAndNothingElse)
{
    int restores = 0;
    // The hook counts calls. It reads 1 after the button-1 pass and 2 after the button-2 pass,
    // which is why the expectation equals the button.
    m.RestoreNormalView = [&] { ++restores; };
    for (int button : {1, 2}) {
        m.State.ToolMode = -20;
        const auto before = Snapshot(m, ui);
        Press(30, 40, button);
        EXPECT_EQ(restores, button) << "button " << button;
        EXPECT_EQ(Snapshot(m, ui), before) << "the press reaches no tool";
    }
    // A press under an ordinary tool code leaves the count at 2.
    m.State.ToolMode = 1;
    Press(30, 40);
    EXPECT_EQ(restores, 2) << "only in the full-screen code";
}

TEST_F(DispatchTest, OtherButtonsDoNothing)
{
    // Only buttons 1 and 2 reach a tool; 4, 8 and 0 change nothing.
    m.State.ToolMode = 1;
    const auto before = Snapshot(m, ui);
    Press(5, 5, 4); // the middle button's press is the viewport's
    Press(5, 5, 8);
    Press(5, 5, 0);
    EXPECT_EQ(Snapshot(m, ui), before);
}

TEST_F(DispatchTest, APointOutsideSixteenBitsIsRefusedAndNothingIsStored)
{
    for (std::int16_t code : {1, 2, 21}) {
        m.State.ToolMode = code;
        const auto registers = m.State.Registers.PX;
        const auto shown = ui.MsgBox.shown.size();
        // 40000 lies beyond the 16-bit coordinate range: the press shows exactly one message and
        // leaves the code and registers as they were.
        Press(40000, 5);
        EXPECT_EQ(m.State.ToolMode, code);
        EXPECT_EQ(m.State.Registers.PX, registers);
        EXPECT_EQ(ui.MsgBox.shown.size(), shown + 1);
        EXPECT_TRUE(ui.Picture2.lines.empty());
        EXPECT_TRUE(ui.InputBox.asked.empty());
    }
    // A press that the code ignores is ignored wherever it falls: no message.
    for (std::int16_t code : {0, 22}) {
        m.State.ToolMode = code;
        const auto before = Snapshot(m, ui);
        Press(40000, 5);
        // Out of range in y and with button 2 as well.
        Press(5, -40000, 2);
        EXPECT_EQ(Snapshot(m, ui), before) << "code " << code;
    }
}

TEST_F(DispatchTest, ToolButtonsSetTheirCodeAndInstruction)
{
    struct Case {
        void (measure::MeasureModule::*click)();
        std::int16_t code;
        const char* instruction;
        bool clearsDistance;
    };
    // The code each tool button chooses; only the curve and outline tools reset LastDistance to
    // zero.
    const Case cases[] = {
        {&measure::MeasureModule::Command1_Click, 1, "Click two points to create a straight line", false},
        {&measure::MeasureModule::Command2_Click, 10, "Click three points to create an angle", false},
        {&measure::MeasureModule::Command3_Click, 20,
         "Click the begin and end points of the known distance, they must be on the same plane", false},
        {&measure::MeasureModule::Command6_Click, 40, "Follow curve by clicking with the left mouse button", true},
        {&measure::MeasureModule::Command7_Click, 400, "Follow the outline by clicking with the left mouse button",
         true},
        {&measure::MeasureModule::Command8_Click, 800, "Follow curve by clicking with the left mouse button", true},
    };
    std::string shown;
    // InstructionChanged is the hook through which the text reaches the window; the test checks
    // that it agrees with the stored text.
    m.InstructionChanged = [&](const std::string& text) { shown = text; };
    for (const Case& c : cases) {
        m.State.LastDistance = 3;
        ui.Picture2.pointer = PointerShape::Default;
        (m.*c.click)();
        EXPECT_EQ(m.State.ToolMode, c.code);
        EXPECT_EQ(shown, c.instruction);
        EXPECT_EQ(m.State.InstructionText, c.instruction);
        EXPECT_EQ(ui.Picture2.pointer, PointerShape::ArrowQuestion);
        EXPECT_EQ(m.State.LastDistance, c.clearsDistance ? 0.0f : 3.0f) << c.code;
        // The label was empty at start and stays empty even when LastDistance drops to 0.
        EXPECT_EQ(ui.lblLastDistance.caption, "") << "choosing a tool does not refresh the panel";
    }
}

TEST_F(DispatchTest, TheDistanceQuestionChoosesTwoOrThreeDimensions)
{
    struct Case {
        int answer;
        std::int16_t code;
        const char* instruction;
    };
    // Cancel chooses the two-dimensional code 30 and OK the three-dimensional code 35. The third
    // case answers 7, neither choice: the code stays at 35 from the case before, and the
    // instruction left is the two-choice explanation that Command4 sets rather than a tool
    // instruction.
    const Case cases[] = {
        {platform::MessageBox::Cancel, 30, "Click the begin and end points of the unknown distance"},
        {platform::MessageBox::Ok, 35, "Click the begin and end points on the different depth planes"},
        {7, 35,
         "OK - The two points are on different planes                  "
         "Cancel - Both points are on the same plane"}, // neither: nothing changes
    };
    for (const Case& c : cases) {
        ui.MsgBox.answers.push_back(c.answer);
        m.Command4_Click();
        EXPECT_EQ(LastMessage().prompt, "Press OK if the points are on different depth planes");
        EXPECT_EQ(LastMessage().title, "OK - 3D          Cancel - 2D");
        EXPECT_EQ(LastMessage().buttons, platform::MessageBox::Buttons::OkCancel);
        EXPECT_EQ(m.State.ToolMode, c.code);
        EXPECT_EQ(m.State.InstructionText, c.instruction);
        EXPECT_EQ(ui.Picture2.pointer, PointerShape::ArrowQuestion);
    }
}

TEST_F(DispatchTest, StartValuesDisableTheToolsThatNeedAScale)
{
    // At start the distance, curve and outline tools are off, while the line, angle, scale and
    // colour buttons are on.
    EXPECT_FALSE(ui.Command4.enabled || ui.Command6.enabled || ui.Command7.enabled || ui.Command8.enabled);
    EXPECT_TRUE(ui.Command1.enabled && ui.Command2.enabled && ui.Command3.enabled && ui.cmdColour.enabled);
    EXPECT_EQ(m.State.ZoomAtScale, 1.0f);
    EXPECT_EQ(ui.Picture2.width, 1);
    EXPECT_EQ(m.State.InstructionText, "File-Load or Edit-Paste a picture into application");
}
