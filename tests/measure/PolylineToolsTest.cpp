/*
 * Checks the three tools that take a chain of left presses and finish on a right press: the curve,
 * the area outline and the hydraulic radius. The area is half the difference of two running sums
 * of cross products of the unrounded press positions, taken without sign, then scaled by the
 * square of UnitsPerPixel. Lengths come from the rounded pixel positions. At the fixture's 0.5
 * units per pixel, 100 pixels read 50 and 5000 square pixels read 1250. Further tests cover each
 * tool's point limit and float overflow of the results.
 */
#include "EngineFixture.h"

#include <cmath>
#include <vector>

using platform::DrawMode;
using platform::PointerShape;

namespace {

// A press position in pixels, kept as a float so that unrounded positions can be tested.
struct P {
    float x, y;
};

constexpr int kLeft = 1, kRight = 2;

} // namespace

class PolylineToolsTest : public EngineFixture {
protected:
    // Half a unit per pixel makes every length half its pixel count and every area a quarter of
    // its square pixels.
    PolylineToolsTest() { m.State.UnitsPerPixel = 0.5f; }

    // Chooses the tool, places the points with the left button (the first with the
    // given button) and finishes with a right press.
    void Polyline(void (measure::MeasureModule::*click)(), const std::vector<P>& points, P right,
                  int firstButton = kLeft)
    {
        (m.*click)();
        // Only the first press may use another button; this shows that a right press can still
        // place the first point.
        for (std::size_t i = 0; i < points.size(); ++i)
            Press(points[i].x, points[i].y, i == 0 ? firstButton : kLeft);
        Press(right.x, right.y, kRight);
    }

    // Expected drawn segments at colour 0 and line width 1.
    fake::LineCall Copy(int x1, int y1, int x2, int y2) const { return {x1, y1, x2, y2, 0, DrawMode::Copy, 1}; }
    fake::LineCall Invert(int x1, int y1, int x2, int y2) const { return {x1, y1, x2, y2, 0, DrawMode::Invert, 1}; }
};

using Tool = void (measure::MeasureModule::*)();
constexpr Tool kCurve = &measure::MeasureModule::Command6_Click;
constexpr Tool kArea = &measure::MeasureModule::Command7_Click;
constexpr Tool kHydraulicRadius = &measure::MeasureModule::Command8_Click;

TEST_F(PolylineToolsTest, TheHydraulicRadiusWorkedExample)
{
    // SumXPrevY = 100*0 + 100*0 = 0 and SumYPrevX = 0*0 + 100*100 = 10000, so the area is 10000 /
    // 2 = 5000 square pixels, times 0.25, giving 1250. The perimeter is 100 + 100 + 141.42 =
    // 341.42 pixels, or 170.71 units. 1250 / 170.71 gives 7.322.
    Polyline(kHydraulicRadius, {{0, 0}, {100, 0}, {100, 100}}, {100, 100});
    EXPECT_EQ(m.State.Sums.SumXPrevY, 0.0f);
    EXPECT_EQ(m.State.Sums.SumYPrevX, 10000.0f);
    EXPECT_EQ(m.State.Sums.Area, 1250.0f);
    EXPECT_FLOAT_EQ(m.State.LastDistance, 170.71068f);
    EXPECT_FLOAT_EQ(m.State.LastHydraulicRadius, 7.3223305f);
    // The message rounds to three decimals, while the panel labels use one.
    EXPECT_EQ(LastMessage().prompt, "The area is: 1250   The perimeter is: 170.711   The hydraulic radius is: 7.322");
    EXPECT_EQ(LastMessage().title, "Calculated values");
    EXPECT_EQ(ui.lblLastSurface.caption, "1250");
    EXPECT_EQ(ui.lblLastDistance.caption, "170.7");
    EXPECT_EQ(ui.lblLastHR.caption, "7.3");
    EXPECT_EQ(m.State.ToolMode, 0);
    EXPECT_EQ(ui.Picture2.pointer, PointerShape::Default);
    EXPECT_EQ(m.State.InstructionText, "Digitising is stopped");
    const std::vector<fake::LineCall> lines{Copy(0, 0, 100, 0), Copy(100, 0, 100, 100),
                                            Invert(100, 100, 100, 100), // the band, inverted away
                                            Copy(0, 0, 100, 100)};      // the closing edge
    EXPECT_EQ(ui.Picture2.lines, lines);
}

TEST_F(PolylineToolsTest, OutlinesReportTheirAreaFromTheLeftPresses)
{
    // In the case closed to the right press, the perimeter is the 200 pixels of left presses plus
    // the edge from (50, 200) back to (0, 0), about 206.16 pixels, giving 203.08 units. The
    // segment from the last left press to the right press is not counted.
    struct Case {
        const char* what;
        Tool tool;
        std::vector<P> points;
        P right;
        const char* message;
        // For the area tool LastDistance is only the open length of the left presses; for the
        // hydraulic radius it is the closed perimeter.
        float lastDistance;
        int firstButton = kLeft;
    };
    // clang-format off
    const Case cases[] = {
        {"the worked example", kArea, {{0, 0}, {100, 0}, {100, 100}}, {100, 100}, "The total surface area is: 1250",
         100},
        {"the opposite direction", kArea, {{0, 0}, {100, 100}, {100, 0}}, {100, 0}, "The total surface area is: 1250",
         120.71068f},
        {"a right press away from the last point", kArea, {{0, 0}, {100, 0}, {100, 100}}, {50, 200},
         "The total surface area is: 1250", 100},
        {"the same, perimeter closed to the right press", kHydraulicRadius, {{0, 0}, {100, 0}, {100, 100}}, {50, 200},
         "The area is: 1250   The perimeter is: 203.078   The hydraulic radius is: 6.155", 203.07764f},
        // The lines run to (10, 0) and (10, 10); the area is that of the press positions.
        {"unrounded positions", kArea, {{0, 0}, {10.4f, 0}, {10.4f, 10}}, {10.4f, 10},
         "The total surface area is: 13", 10},
        // Far from the corner the sums, rounded to 32-bit floats after every term, make
        // an area of 50 square pixels 128, not corrected.
        {"sums rounded after every term", kArea, {{30000.5f, 30000.5f}, {30010.5f, 30000.5f}, {30010.5f, 30010.5f}},
         {30010.5f, 30010.5f}, "The total surface area is: 32", 10},
        {"closed after its first point", kHydraulicRadius, {{0, 0}}, {6, 8},
         "The area is: 0   The perimeter is: 5   The hydraulic radius is: 0", 5},
        {"no perimeter at all", kHydraulicRadius, {{5, 5}}, {5.2f, 4.9f},
         "The area is: 0   The perimeter is: 0   The hydraulic radius is: 0", 0},
        {"a right press as the first press", kArea, {{0, 0}, {100, 0}, {100, 100}}, {100, 100},
         "The total surface area is: 1250", 100, kRight},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The cases run in turn on one engine, so each tool click must start from empty sums and
        // lengths.
        Polyline(c.tool, c.points, c.right, c.firstButton);
        EXPECT_EQ(LastMessage().prompt, c.message) << c.what;
        // The area tool has its own title; the hydraulic radius uses the general one.
        EXPECT_EQ(LastMessage().title, c.tool == kArea ? "Calculated surface area" : "Calculated values");
        EXPECT_FLOAT_EQ(m.State.LastDistance, c.lastDistance) << c.what;
        EXPECT_EQ(m.State.ToolMode, 0) << c.what;
        // Expected line ends are rounded with nearbyint, which under the default rounding mode
        // goes half to even like the engine's coordinates.
        const auto pixel = [](float v) { return int(std::nearbyint(v)); };
        EXPECT_EQ(ui.Picture2.lines.back(),
                  Copy(pixel(c.points[0].x), pixel(c.points[0].y), pixel(c.right.x), pixel(c.right.y)))
            << "the closing edge runs from the first point to the right press: " << c.what;
    }
}

TEST_F(PolylineToolsTest, ACurveAddsItsSegmentsAndTheRightPressOnlyFinishes)
{
    m.Command6_Click();
    Press(0, 0, kRight); // a right press places the first point too
    // After its first point the curve is at code 41 with nothing drawn, since a point alone has no
    // segment.
    EXPECT_EQ(m.State.ToolMode, 41);
    EXPECT_TRUE(ui.Picture2.lines.empty());
    m.RubberBand(20, 30);
    // The band drawn by the move is cleared, so the list below holds only what the presses draw.
    ui.Picture2.lines.clear();
    Press(30, 40);
    const auto& r = m.State.Registers;
    EXPECT_EQ(m.State.ToolMode, 42);
    // (0, 0) to (30, 40) is 50 pixels, or 25 units.
    EXPECT_EQ(m.State.LastDistance, 25.0f);
    // The new point becomes both the last curve point and the band anchor.
    EXPECT_EQ(std::tie(r.PX[0], r.PY[0], r.AnchorX, r.AnchorY, r.BandX[1], r.BandY[1]),
              std::make_tuple(30, 40, 30, 40, 30, 40));
    EXPECT_EQ(std::tie(r.BandX[0], r.BandY[0]), std::make_tuple(20, 30)) << "the drawn band end stays";
    EXPECT_EQ(m.State.InstructionText, "When the whole curve is digitised, press the right mouse button");
    EXPECT_EQ(ui.Picture2.pointer, PointerShape::ArrowQuestion);

    // This press adds another 50 pixels, 100 pixels in all, or 50 units. The right press at (70,
    // 90) only inverts the band away.
    Press(60, 80);
    Press(70, 90, kRight);
    EXPECT_EQ(LastMessage().prompt, "The cumulative distance is: 50") << "the right press adds nothing";
    EXPECT_EQ(LastMessage().title, "Calculated cummulative distance");
    EXPECT_EQ(ui.lblLastDistance.caption, "50");
    EXPECT_EQ(m.State.ToolMode, 0);
    EXPECT_EQ(ui.Picture2.pointer, PointerShape::Default);
    EXPECT_EQ(m.State.InstructionText, "Digitising is stopped");
    const std::vector<fake::LineCall> lines{Copy(0, 0, 30, 40), Copy(30, 40, 60, 80), Invert(60, 80, 70, 90)};
    EXPECT_EQ(ui.Picture2.lines, lines);

    // The label is filled first to prove that a zero total blanks it rather than leaving the old
    // text.
    ui.lblLastDistance.caption = "50";
    Polyline(kCurve, {{5, 5}}, {9, 9});
    EXPECT_EQ(LastMessage().prompt, "The cumulative distance is: 0") << "finished after its first point";
    EXPECT_EQ(ui.lblLastDistance.caption, "");
}

TEST_F(PolylineToolsTest, AnOutlineVertexAddsToTheSumsAndTheOpenLength)
{
    m.Command7_Click();
    // The sums keep positions unrounded, but the start register rounds them: 10.25 and 20.75
    // become 10 and 21.
    Press(10.25f, 20.75f);
    const auto& s = m.State.Sums;
    const auto& r = m.State.Registers;
    EXPECT_EQ(m.State.ToolMode, 401);
    EXPECT_EQ(std::tie(r.StartX, r.StartY), std::make_tuple(10, 21));
    EXPECT_EQ(std::tie(s.FirstX, s.FirstY, s.PrevX, s.PrevY), std::make_tuple(10.25f, 20.75f, 10.25f, 20.75f));
    Press(40.5f, 60.75f);
    EXPECT_EQ(m.State.ToolMode, 402);
    EXPECT_EQ(std::tie(s.CurX, s.CurY, s.PrevX, s.PrevY), std::make_tuple(40.5f, 60.75f, 40.5f, 60.75f));
    // Each vertex adds its x times the previous y, and its y times the previous x; here the
    // previous point is the first one.
    EXPECT_EQ(s.SumXPrevY, 40.5f * 20.75f);
    EXPECT_EQ(s.SumYPrevX, 60.75f * 10.25f);
    EXPECT_EQ(m.State.LastDistance, 25.0f) << "(10, 21) to (40, 61) is 50 pixels";
    EXPECT_EQ(m.State.InstructionText, "When the whole surface is digitised, press the right mouse button");
}

TEST_F(PolylineToolsTest, AFullRangeRefusesALeftPressAndTheRightPressStillReports)
{
    struct Case {
        Tool tool;
        std::int16_t last;
        const char* refusal;
        const char* title;
    };
    const Case cases[] = {
        {kCurve, 399, "The curve holds the most points it can take: press the right mouse button to finish it",
         "Calculated cummulative distance"},
        {kArea, 799, "The outline holds the most points it can take: press the right mouse button to close it",
         "Calculated surface area"},
        {kHydraulicRadius, 32767,
         "The outline holds the most points it can take: press the right mouse button to close it",
         "Calculated values"},
    };
    for (const Case& c : cases) {
        (m.*c.tool)();
        // x alternates between 0 and 1 and y steps up, so each point differs from the last. The
        // loop runs until the code reaches the tool's last value. y wraps at 20000 to stay inside
        // 16 bits on the long hydraulic-radius run.
        for (int i = 0; m.State.ToolMode < c.last; ++i)
            Press(float(i % 2), float(i / 2 % 20000));
        const auto lines = ui.Picture2.lines.size();
        const auto distance = m.State.LastDistance;
        // Once the range is full, a left press shows a refusal and changes neither the code, the
        // drawing nor the length.
        Press(500, 500);
        EXPECT_EQ(LastMessage().prompt, c.refusal);
        EXPECT_EQ(LastMessage().title, "Point refused");
        EXPECT_EQ(m.State.ToolMode, c.last);
        EXPECT_EQ(ui.Picture2.lines.size(), lines);
        EXPECT_EQ(m.State.LastDistance, distance);
        // The right press still finishes the chain and reports what was collected.
        Press(0, 0, kRight);
        EXPECT_EQ(LastMessage().title, c.title);
        EXPECT_EQ(m.State.ToolMode, 0);
    }
}

TEST_F(PolylineToolsTest, ResultsTooLargeForAFloatAreRefusedNotShownAsInfinity)
{
    // At 3e38 units per pixel one pixel is already near the largest float, so two pixels overflow.
    m.State.UnitsPerPixel = 3e38f;
    m.Command6_Click();
    Press(0, 0);
    Press(1, 0);
    // This press would bring the length to 6e38, so it is refused. The code stays 42, LastDistance
    // keeps 3e38 and no second segment is drawn.
    Press(2, 0);
    EXPECT_EQ(LastMessage().prompt, "The distance is too large to be shown");
    EXPECT_EQ(LastMessage().title, "Point refused");
    EXPECT_EQ(m.State.ToolMode, 42);
    EXPECT_EQ(m.State.LastDistance, 3e38f);
    EXPECT_EQ(ui.Picture2.lines.size(), 1u);

    // One pixel of left presses plus a one-pixel closing edge makes 6e38 units, too large to show.
    // The tool still finishes and returns to code 0.
    Polyline(kHydraulicRadius, {{0, 0}, {1, 0}}, {1, 0});
    EXPECT_EQ(LastMessage().prompt, "The perimeter is too large to be shown");
    EXPECT_EQ(LastMessage().title, "Calculated values");
    EXPECT_EQ(m.State.ToolMode, 0);

    // Half a square pixel times (1e30) squared is 5e59, far past float range. The area is refused,
    // and the previous Area and its label stay.
    m.State.UnitsPerPixel = 1e30f;
    m.State.Sums.Area = 7;
    ui.lblLastSurface.caption = "7";
    Polyline(kArea, {{0, 0}, {1, 0}, {1, 1}}, {1, 1});
    EXPECT_EQ(LastMessage().prompt, "The area is too large to be shown");
    EXPECT_EQ(LastMessage().title, "Calculated surface area");
    EXPECT_EQ(m.State.Sums.Area, 7.0f);
    EXPECT_EQ(ui.lblLastSurface.caption, "7") << "the panel is not refreshed";
    EXPECT_EQ(m.State.ToolMode, 0);
}
