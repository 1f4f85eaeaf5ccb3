/*
 * Drives the angle tool through three presses on the fake surface. It checks the reported angle,
 * the panel caption, the drawn arms, and the stopped state that a straight, folded or one-pixel
 * angle causes; measure::ArcCos is also tested directly at and around its limits.
 */
#include "EngineFixture.h"

#include <cmath>
#include <numbers>

using platform::DrawMode;
using platform::PointerShape;

namespace {

struct P {
    float x, y;
};

} // namespace

class AngleToolTest : public EngineFixture {
protected:
    // Selects the tool, then presses the first point, the vertex with button 2, and the third
    // point, so each call starts from a freshly chosen tool.
    void Angle(P first, P vertex, P third)
    {
        m.Command2_Click();
        Press(first.x, first.y);
        Press(vertex.x, vertex.y, 2); // either button fixes a point
        Press(third.x, third.y);
    }
};

TEST_F(AngleToolTest, ThreePressesReportTheAngleAtTheVertex)
{
    struct Case {
        P first, vertex, third;
        const char* shown; // in the message
        const char* panel;
        float lastAngle;
    };
    // Worked check of the first row: the arms from the vertex (3,4) are (-3,-4) and (3,-4), each
    // of length 5. Their dot product is 7, so the cosine is 7/25 = 0.28 and the angle is 73.7398
    // degrees, which the panel rounds to one decimal.
    const Case cases[] = {
        {{0, 0}, {3, 4}, {6, 0}, "73.7398", "73.7°", 73.7398f},
        {{6, 0}, {3, 4}, {0, 0}, "73.7398", "73.7°", 73.7398f}, // the outer points swapped
        {{0, 0}, {10, 0}, {10, 10}, "90", "90°", 90},           // 89.99999... with the small degree factor
        {{10, 10}, {0, 0}, {10, 0}, "45", "45°", 45},
        {{0, 0}, {100, 0}, {200, 100}, "135", "135°", 135},
        // The true angle is 0.5729 degrees: the 32-bit lengths and cosine make it 0.573.
        {{0, 0}, {100, 0}, {0, 1}, "0.573", "0.6°", 0.573f},
        // The 32-bit -x*x+1 of ArcCos: in 64-bit it would be 1.1233.
        {{0, 0}, {100, 0}, {-2, 2}, "1.1232", "1.1°", 1.1232f},
    };
    for (const Case& c : cases) {
        // Only the lines are reset between cases; messages accumulate, so LastMessage reads the
        // one this case produced.
        ui.Picture2.lines.clear();
        Angle(c.first, c.vertex, c.third);
        EXPECT_EQ(LastMessage().prompt, std::string("The measured angle is: ") + c.shown + " degrees");
        EXPECT_EQ(LastMessage().title, "Calculated angle");
        EXPECT_EQ(m.State.LastAngle, c.lastAngle) << c.shown;
        EXPECT_EQ(ui.lblLastAngle.caption, c.panel);
        EXPECT_EQ(m.State.ToolMode, 0);
        EXPECT_EQ(ui.Picture2.pointer, PointerShape::Default);
        const auto line = [](P a, P b) {
            // Each arm is expected as a line of colour 0 in copy mode with width 1; the second arm
            // runs from the vertex outward.
            return fake::LineCall{int(a.x), int(a.y), int(b.x), int(b.y), 0, DrawMode::Copy, 1};
        };
        ASSERT_EQ(ui.Picture2.lines.size(), 2u);
        EXPECT_EQ(ui.Picture2.lines[0], line(c.first, c.vertex));
        EXPECT_EQ(ui.Picture2.lines[1], line(c.vertex, c.third));
    }
}

TEST_F(AngleToolTest, TheVertexMovesTheBandAnchorAndKeepsThePointer)
{
    m.Command2_Click();
    Press(0, 0);
    m.RubberBand(20, 30);
    Press(3.5f, 4.5f);
    const auto& r = m.State.Registers;
    // The codes run 10, 11, 12: the vertex is the second press, so the tool still waits for its
    // third point.
    EXPECT_EQ(m.State.ToolMode, 12);
    // The vertex press at (3.5, 4.5) is stored as (4, 4), with both halves going to the even whole
    // number.
    EXPECT_EQ(std::tie(r.AnchorX, r.AnchorY), std::make_tuple(std::int16_t(4), std::int16_t(4)));
    EXPECT_EQ(std::tie(r.BandX[0], r.BandY[0]), std::make_tuple(std::int16_t(20), std::int16_t(30)))
        << "the band's drawn end stays where the pointer left it";
    EXPECT_EQ(ui.Picture2.pointer, PointerShape::ArrowQuestion);
}

TEST_F(AngleToolTest, StraightFoldedAndOnePixelAnglesFailAndStop)
{
    struct Case {
        const char* what;
        P first, vertex, third;
    };
    // The one-pixel cases rely on that rounding: (5.4, 4.6) and (5.3, 5) both land on (5, 5),
    // which gives an arm of zero length. The 0-degree case gives a cosine of 1, which ArcCos
    // refuses.
    const Case cases[] = {
        {"180 degrees", {0, 0}, {10, 0}, {20, 0}},
        {"0 degrees", {0, 0}, {10, 0}, {0, 0}},
        {"first and vertex on one pixel", {5, 5}, {5.4f, 4.6f}, {20, 0}},
        {"vertex and third on one pixel", {0, 0}, {5, 5}, {5.3f, 5}},
        {"all on one pixel", {5, 5}, {5, 5}, {5, 5}},
    };
    // A previous result is planted so the test can see that a failed measurement leaves both the
    // value and its caption alone.
    m.State.LastAngle = 12;
    ui.lblLastAngle.caption = "12°";
    for (const Case& c : cases) {
        ui.Picture2.lines.clear();
        Angle(c.first, c.vertex, c.third);
        EXPECT_EQ(LastMessage().prompt, "Do not try to measure a angle of 0° or 180°") << c.what;
        EXPECT_EQ(LastMessage().title, "Division by zero");
        EXPECT_EQ(m.State.ToolMode, 13) << c.what;
        EXPECT_EQ(m.State.LastAngle, 12.0f) << c.what;
        EXPECT_EQ(ui.lblLastAngle.caption, "12°");
        EXPECT_EQ(ui.Picture2.lines.size(), 2u) << "both arms stay drawn";
        EXPECT_EQ(ui.Picture2.pointer, PointerShape::Default);
        EXPECT_EQ(m.State.InstructionText, "Measurement stopped: choose a tool to start again");
        const auto shown = ui.MsgBox.shown.size();
        // Code 13 ignores presses: no message, no line and no change of code.
        Press(30, 30);
        EXPECT_EQ(m.State.ToolMode, 13) << "presses do nothing until a tool is chosen";
        EXPECT_EQ(ui.MsgBox.shown.size(), shown);
        EXPECT_EQ(ui.Picture2.lines.size(), 2u);
    }
}

TEST_F(AngleToolTest, FailsAtAndBeyondPlusOrMinusOne)
{
    // ArcCos returns an optional angle in radians, which is empty where the result is undefined.
    EXPECT_DOUBLE_EQ(*measure::ArcCos(0), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(*measure::ArcCos(0.5f), std::numbers::pi / 3);
    EXPECT_DOUBLE_EQ(*measure::ArcCos(-0.5f), 2 * std::numbers::pi / 3);
    // Exactly 1 and -1 are refused, as are values beyond them and NaN.
    for (float x : {1.0f, -1.0f, std::nextafter(1.0f, 2.0f), -1.5f, std::nanf("")})
        EXPECT_FALSE(measure::ArcCos(x).has_value()) << x;
    // The largest float below 1: -x*x+1 in 32-bit is still above zero.
    EXPECT_TRUE(measure::ArcCos(std::nextafter(1.0f, 0.0f)).has_value());
}
