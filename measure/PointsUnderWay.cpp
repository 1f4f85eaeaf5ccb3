// The measurement under way as a list of points, each with the state before it: what a
// Backspace takes back to, what Esc ends, and what a zoom carries to the new surface by
// pressing the same picture points again.

#include "measure/MeasureModule.h"
#include "measure/NumberText.h"

#include <cmath>
#include <utility>

namespace measure {

namespace {

// The code a tool starts from, for any code of its measurement under way.
std::int16_t StartCode(std::int16_t code)
{
    using namespace Code;
    if (CurveUnderWay.Contains(code))
        return RunningLength;
    if (AreaOutlineUnderWay.Contains(code))
        return Area;
    if (HydraulicRadiusOutlineUnderWay.Contains(code))
        return HydraulicRadius;
    switch (code) {
    case ConstructionLineStarted: return ConstructionLine;
    case AngleStarted:
    case AngleVertexFixed: return Angle;
    case ScaleStarted: return Scale;
    case Distance2DStarted: return Distance2D;
    case Distance3DStarted: return Distance3D;
    default: return code;
    }
}

} // namespace

void MeasureModule::KeepPoint(const Press& press, bool first)
{
    if (first)
        pointsUnderWay.clear();
    const double zoom = State.ZoomFactor > 0 ? double(State.ZoomFactor) : 1.0;
    pointsUnderWay.push_back(
        {press.p.x, press.p.y, press.p.x / zoom, press.p.y / zoom, press.x / zoom, press.y / zoom});
}

MeasureModule::PointUndo MeasureModule::Snapshot() const
{
    return {State.ToolMode, State.Registers, State.Sums, State.LastDistance, ui.Picture2.Checkpoint()};
}

void MeasureModule::RestoreSnapshot(const PointUndo& undo)
{
    ui.Picture2.Restore(*undo.Surface);
    State.ToolMode = undo.ToolMode;
    State.Registers = undo.Registers;
    State.Sums = undo.Sums;
    State.LastDistance = undo.LastDistance;
}

void MeasureModule::TakePress(Step step, const Press& press)
{
    // Only a press that fixes a point of a measurement can be taken back.
    const bool fixesPoint = State.ToolMode > 0 && !Code::IsPassingValue(State.ToolMode);
    PointUndo before = fixesPoint ? Snapshot() : PointUndo{};
    const std::size_t pointsBefore = pointsUnderWay.size();
    (this->*step)(press);
    if (!Code::IsBandState(State.ToolMode)) {
        // Finished, stopped early or left: nothing is under way any more.
        undoPoints.clear();
    } else if (fixesPoint && (pointsUnderWay.size() == 1 || pointsUnderWay.size() > pointsBefore)) {
        if (pointsUnderWay.size() == 1)
            undoPoints.clear();
        undoPoints.push_back(std::move(before));
    }
    RefreshMeasureCommands();
}

bool MeasureModule::WaitsForPress() const { return State.ToolMode > 0 && !Code::IsPassingValue(State.ToolMode); }

bool MeasureModule::CanUndoPoint() const
{
    return Code::IsBandState(State.ToolMode) && !undoPoints.empty() && undoPoints.size() == pointsUnderWay.size();
}

void MeasureModule::mnuUndoPoint_Click()
{
    if (!CanUndoPoint())
        return;
    RestoreSnapshot(undoPoints.back());
    undoPoints.pop_back();
    pointsUnderWay.pop_back();
    if (pointsUnderWay.empty())
        ui.Picture2.SetPointer(platform::PointerShape::ArrowQuestion);
    RefreshMeasureCommands();
}

void MeasureModule::mnuAbandon_Click()
{
    if (!Code::IsBandState(State.ToolMode))
        return;
    auto& r = State.Registers;
    // The band is the one thing on the surface that is not the measurement's.
    ui.Picture2.SetDrawMode(platform::DrawMode::Invert);
    ui.Picture2.Line(r.AnchorX, r.AnchorY, r.BandX[0], r.BandY[0], State.LineColour);
    r.BandX[0] = r.AnchorX;
    r.BandY[0] = r.AnchorY;
    const std::int16_t start = StartCode(State.ToolMode);
    if (start == Code::RunningLength || start == Code::Area || start == Code::HydraulicRadius)
        State.LastDistance = 0; // as when the tool is chosen
    State.ToolMode = start;
    ForgetPointsUnderWay();
    ui.Picture2.SetPointer(platform::PointerShape::ArrowQuestion);
    SetInstruction("Measurement abandoned: click its first point again");
    RefreshMeasureCommands();
}

void MeasureModule::ForgetPointsUnderWay()
{
    pointsUnderWay.clear();
    undoPoints.clear();
    RefreshMeasureCommands();
}

void MeasureModule::CarryMeasurementToZoom()
{
    if (!Code::IsBandState(State.ToolMode) || undoPoints.empty() || undoPoints.size() != pointsUnderWay.size()) {
        ForgetPointsUnderWay();
        return;
    }
    const std::vector<MeasuredPoint> points = pointsUnderWay;
    const PointUndo start = undoPoints.front();
    State.ToolMode = start.ToolMode;
    State.Registers = start.Registers;
    State.Sums = start.Sums;
    State.LastDistance = start.LastDistance;
    pointsUnderWay.clear();
    undoPoints.clear();
    const std::string instruction = State.InstructionText;
    const double zoom = State.ZoomFactor;
    for (const MeasuredPoint& point : points) {
        const float x = float(point.pressX * zoom), y = float(point.pressY * zoom);
        const auto px = ToCoordinate(x), py = ToCoordinate(y);
        const Step step = StepFor(State.ToolMode, false);
        if (!px || !py || !step) {
            ForgetPointsUnderWay();
            break;
        }
        const Press press{{*px, *py}, x, y};
        // As if the pointer had come to the press: no band is drawn on the fresh surface.
        auto& r = State.Registers;
        r.BandX = {press.p.x, press.p.x};
        r.BandY = {press.p.y, press.p.y};
        PointUndo before = Snapshot();
        before.Registers.BandX[0] = before.Registers.AnchorX;
        before.Registers.BandY[0] = before.Registers.AnchorY;
        (this->*step)(press);
        undoPoints.push_back(std::move(before));
    }
    // The status line keeps the zoom's words, not the tools' own.
    if (State.InstructionText != instruction)
        SetInstruction(instruction);
    RefreshMeasureCommands();
}

void MeasureModule::RefreshMeasureCommands()
{
    ui.mnuUndoPoint.SetEnabled(CanUndoPoint());
    ui.mnuAbandon.SetEnabled(Code::IsBandState(State.ToolMode));
    // The live tool's button shows pressed, from the choice to the end of its measurement.
    const std::int16_t live = WaitsForPress() ? StartCode(State.ToolMode) : Code::Idle;
    const std::pair<platform::CommandButton*, std::int16_t> buttons[] = {
        {&ui.Command1, Code::ConstructionLine}, {&ui.Command2, Code::Angle}, {&ui.Command3, Code::Scale},
        {&ui.Command6, Code::RunningLength},    {&ui.Command7, Code::Area},  {&ui.Command8, Code::HydraulicRadius}};
    for (const auto& [button, code] : buttons)
        if (button->IsChecked() != (live == code))
            button->SetChecked(live == code);
    const bool distance = live == Code::Distance2D || live == Code::Distance3D;
    if (ui.Command4.IsChecked() != distance)
        ui.Command4.SetChecked(distance);
}

} // namespace measure
