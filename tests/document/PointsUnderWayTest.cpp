// The measurement under way as the user works on it: Backspace takes a point back to
// exactly the state before it, Esc ends the measurement and keeps its segments, a zoom
// carries it to the new surface so that it ends as if pressed there, and a scale is
// booked at the zoom of its points.

#include "DocumentFixture.h"

#include <functional>

using platform::DrawMode;
using platform::MessageBox;

namespace {

// A tool, chosen from the toolbar (with its question answered), and the picture points
// a measurement with it takes before its last press.
struct Tool {
    const char* name;
    std::function<void(fake::MainWindow&, measure::MeasureModule&)> choose;
    std::vector<std::pair<float, float>> points; // picture pixels, before the finishing press
    std::pair<float, float> finish;
    int finishButton = 1;
};

const std::vector<Tool>& Tools()
{
    static const std::vector<Tool> tools = {
        {"construction line", [](auto&, auto& m) { m.Command1_Click(); }, {{10, 10}}, {120, 70}},
        {"angle", [](auto&, auto& m) { m.Command2_Click(); }, {{100, 10}, {10, 10}}, {40, 100}},
        {"scale",
         [](auto& ui, auto& m) {
             m.Command3_Click();
             ui.InputBox.answers.push_back("7 m");
         },
         {{10, 10}},
         {110, 90}},
        {"distance 2D",
         [](auto& ui, auto& m) {
             ui.MsgBox.answers.push_back(MessageBox::Cancel);
             m.Command4_Click();
         },
         {{10, 20}},
         {70, 100}},
        {"distance 3D",
         [](auto& ui, auto& m) {
             ui.MsgBox.answers.push_back(MessageBox::Ok);
             m.Command4_Click();
             ui.InputBox.answers.push_back("3");
         },
         {{10, 20}},
         {70, 100}},
        {"curve", [](auto&, auto& m) { m.Command6_Click(); }, {{10, 10}, {50, 30}, {90, 90}, {30, 110}}, {0, 0}, 2},
        {"area", [](auto&, auto& m) { m.Command7_Click(); }, {{10, 10}, {150, 12}, {140, 100}, {20, 110}}, {0, 0}, 2},
        {"hydraulic radius",
         [](auto&, auto& m) { m.Command8_Click(); },
         {{10, 10}, {14, 90}, {110, 90}, {120, 8}},
         {122, 10},
         2},
    };
    return tools;
}

class PointsUnderWayTest : public DocumentFixture {
protected:
    PointsUnderWayTest()
    {
        Paste(std::make_shared<fake::SizedPicture>(400, 300));
        ui.InputBox.answers.push_back("10 m");
        m.Command3_Click();
        Press(0, 0);
        Press(100, 0);
        for (auto& item : ui.zoomItems)
            item.enabled = true;
    }

    // The pointer comes to the picture point at the current zoom, then presses there.
    void PressAt(std::pair<float, float> point, int button = 1)
    {
        const float zoom = m.State.ZoomFactor;
        gestures.Picture2_MouseMove(0, 0, point.first * zoom, point.second * zoom);
        Press(point.first * zoom, point.second * zoom, button);
    }

    struct Snapshot {
        std::int16_t code;
        measure::PointRegisters registers;
        measure::PolygonSums sums;
        float lastDistance;
        std::vector<fake::LineCall> lines;
    };
    Snapshot Take() const
    {
        return {m.State.ToolMode, m.State.Registers, m.State.Sums, m.State.LastDistance, ui.Picture2.lines};
    }
    static void ExpectSame(const Snapshot& a, const Snapshot& b)
    {
        EXPECT_EQ(a.code, b.code);
        const auto& r = a.registers;
        const auto& q = b.registers;
        EXPECT_TRUE(r.StartX == q.StartX && r.StartY == q.StartY && r.PX == q.PX && r.PY == q.PY
                    && r.AnchorX == q.AnchorX && r.AnchorY == q.AnchorY && r.BandX == q.BandX && r.BandY == q.BandY)
            << "the registers";
        EXPECT_TRUE(a.sums.SumXPrevY == b.sums.SumXPrevY && a.sums.SumYPrevX == b.sums.SumYPrevX
                    && a.sums.PrevX == b.sums.PrevX && a.sums.FirstX == b.sums.FirstX)
            << "the sums";
        EXPECT_EQ(a.lastDistance, b.lastDistance);
        EXPECT_TRUE(a.lines == b.lines) << "the surface: " << a.lines.size() << " lines against " << b.lines.size();
    }

    // Every line drawn since the surface was last painted afresh.
    std::vector<fake::LineCall> LinesSince(std::size_t first) const
    {
        return {ui.Picture2.lines.begin() + std::ptrdiff_t(first), ui.Picture2.lines.end()};
    }
};

} // namespace

TEST_F(PointsUnderWayTest, BackspaceTakesEachPointBackToExactlyTheStateBeforeIt)
{
    for (const Tool& tool : Tools()) {
        SCOPED_TRACE(tool.name);
        tool.choose(ui, m);
        EXPECT_FALSE(ui.mnuUndoPoint.enabled) << "nothing to take back yet";
        for (std::size_t k = 0; k < tool.points.size(); ++k) {
            SCOPED_TRACE(k);
            // The pointer at the point, the band drawn to it: then the press, then Backspace.
            const float zoom = m.State.ZoomFactor;
            gestures.Picture2_MouseMove(0, 0, tool.points[k].first * zoom, tool.points[k].second * zoom);
            const Snapshot before = Take();
            Press(tool.points[k].first * zoom, tool.points[k].second * zoom);
            EXPECT_TRUE(ui.mnuUndoPoint.enabled);
            m.mnuUndoPoint_Click();
            ExpectSame(Take(), before);
            // And placed again, as the measurement goes on.
            PressAt(tool.points[k]);
        }
        PressAt(tool.finish, tool.finishButton);
        EXPECT_FALSE(ui.mnuUndoPoint.enabled) << "a finished measurement is not taken back";
    }
}

TEST_F(PointsUnderWayTest, BackspaceThenTheRightPointGivesTheCleanTracesResult)
{
    m.Command6_Click();
    PressAt({10, 10});
    PressAt({50, 10});
    PressAt({80, 77}); // a slip
    m.mnuUndoPoint_Click();
    PressAt({50, 60});
    PressAt({0, 0}, 2);
    const std::string withUndo = ui.MsgBox.shown.back().prompt;

    m.Command6_Click();
    PressAt({10, 10});
    PressAt({50, 10});
    PressAt({50, 60});
    PressAt({0, 0}, 2);
    EXPECT_EQ(withUndo, ui.MsgBox.shown.back().prompt);
    EXPECT_EQ(withUndo, "The cumulative distance is: 9");
}

TEST_F(PointsUnderWayTest, EscKeepsTheSegmentsTakesTheBandAwayAndWaitsForANewFirstPoint)
{
    m.Command7_Click();
    PressAt({10, 10});
    PressAt({60, 10});
    gestures.Picture2_MouseMove(0, 0, 90, 50); // a band out to the pointer
    const auto drawn = ui.Picture2.lines;
    m.mnuAbandon_Click();
    EXPECT_EQ(m.State.ToolMode, measure::Code::Area);
    EXPECT_EQ(m.State.LastDistance, 0.0f);
    ASSERT_EQ(ui.Picture2.lines.size(), drawn.size() + 1);
    const fake::LineCall away = ui.Picture2.lines.back();
    EXPECT_EQ(away, (fake::LineCall{60, 10, 90, 50, away.colour, DrawMode::Invert, away.width}))
        << "the band inverted away, the segment left";
    EXPECT_FALSE(ui.mnuUndoPoint.enabled);
    EXPECT_FALSE(ui.mnuAbandon.enabled);
    gestures.Picture2_MouseMove(0, 0, 100, 100);
    EXPECT_EQ(ui.Picture2.lines.size(), drawn.size() + 1) << "no band until a new first point";
    PressAt({20, 20});
    PressAt({80, 20});
    PressAt({80, 70});
    PressAt({0, 0}, 2);
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, "The total surface area is: 15") << "a new outline from scratch";
}

TEST_F(PointsUnderWayTest, AZoomInEveryBandStateCarriesTheMeasurementSoItEndsAsIfPressedAtTheNewZoom)
{
    for (const Tool& tool : Tools()) {
        for (std::size_t placed = 1; placed <= tool.points.size(); ++placed) {
            SCOPED_TRACE(std::string(tool.name) + ", points before the zoom: " + std::to_string(placed));
            // Pressed at 250% from the start.
            doc.mnuZoom_Click(8);
            tool.choose(ui, m);
            for (const auto& point : tool.points)
                PressAt(point);
            PressAt(tool.finish, tool.finishButton);
            const auto expected = ui.MsgBox.shown.empty() ? std::string() : ui.MsgBox.shown.back().prompt;
            const fake::LineCall expectedLine = ui.Picture2.lines.back();

            // Begun at 100%, carried to 250% in the middle, finished there.
            doc.mnuZoom_Click(3);
            tool.choose(ui, m);
            for (std::size_t k = 0; k < placed; ++k)
                PressAt(tool.points[k]);
            gestures.Picture2_MouseMove(0, 0, 33, 44); // a band on the old surface
            const auto beforeZoom = ui.Picture2.lines.size();
            doc.mnuZoom_Click(8);
            for (const auto& line : LinesSince(beforeZoom))
                EXPECT_EQ(line.mode, DrawMode::Copy) << "only the segments are drawn again: no old band";
            EXPECT_EQ(m.State.InstructionText, "Picture is zoomed to 2.5 times it original size");
            for (std::size_t k = placed; k < tool.points.size(); ++k)
                PressAt(tool.points[k]);
            PressAt(tool.finish, tool.finishButton);
            if (!expected.empty()) {
                EXPECT_EQ(ui.MsgBox.shown.back().prompt, expected);
            } else {
                EXPECT_EQ(ui.Picture2.lines.back(), expectedLine) << "the line ends where it would have";
            }
        }
    }
}

TEST_F(PointsUnderWayTest, AScaleWhosePointsArePressedAfterAZoomIsBookedAtTheirZoom)
{
    m.Command3_Click();
    doc.mnuZoom_Click(7); // 200%, after the button
    Press(0, 0);
    ui.InputBox.answers.push_back("5 m");
    Press(200, 0); // 100 picture pixels: 0.05 m each
    EXPECT_EQ(m.State.ZoomAtScale, 2.0f);
    doc.mnuZoom_Click(3);
    ui.MsgBox.answers.push_back(MessageBox::Cancel);
    m.Command4_Click();
    PressAt({0, 0});
    PressAt({100, 0});
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, "The distance is: 5");
}

TEST_F(PointsUnderWayTest, TheFirstPointsPressBeforeAZoomIsCarriedToo)
{
    m.Command3_Click();
    PressAt({10, 10}); // at 100%
    doc.mnuZoom_Click(7);
    ui.InputBox.answers.push_back("6 m");
    PressAt({70, 90}); // 100 picture pixels from the first
    EXPECT_EQ(m.State.ZoomAtScale, 2.0f);
    EXPECT_EQ(m.State.UnitsPerPixel, 0.03f) << "6 m over the 200 surface pixels between the two points";
}
