// The mouse-down dispatcher of Picture2 and the shared steps of the tools.

#include "measure/MeasureModule.h"
#include "measure/NumberText.h"

#include <cmath>

namespace measure {

namespace {
constexpr const char* kChooseAToolAgain = "Measurement stopped: choose a tool to start again";
} // namespace

MeasureModule::Step MeasureModule::StepFor(std::int16_t code, bool rightButton)
{
    using namespace Code;
    switch (code) {
    case ConstructionLine: return &MeasureModule::BeginSegment;
    case ConstructionLineStarted: return &MeasureModule::EndConstructionLine;
    case Angle: return &MeasureModule::BeginSegment;
    case AngleStarted: return &MeasureModule::FixAngleVertex;
    case AngleVertexFixed: return &MeasureModule::EndAngle;
    case Scale: return &MeasureModule::BeginSegment;
    case ScaleStarted: return &MeasureModule::EndScale;
    case Distance2D: return &MeasureModule::BeginSegment;
    case Distance2DStarted: return &MeasureModule::End2DDistance;
    case Distance3D: return &MeasureModule::BeginSegment;
    case Distance3DStarted: return &MeasureModule::End3DDistance;
    case RunningLength: return &MeasureModule::BeginSegment;
    case Area: return &MeasureModule::BeginOutline;
    case HydraulicRadius: return &MeasureModule::BeginOutline;
    case FullScreen: return &MeasureModule::RestoreFromFullScreen;
    }
    // Under way, the polyline tools take a point with the left button and finish with the right.
    if (CurveUnderWay.Contains(code))
        return rightButton ? &MeasureModule::FinishCurve : &MeasureModule::AddCurvePoint;
    if (AreaOutlineUnderWay.Contains(code))
        return rightButton ? &MeasureModule::CloseAreaOutline : &MeasureModule::AddOutlineVertex;
    if (HydraulicRadiusOutlineUnderWay.Contains(code))
        return rightButton ? &MeasureModule::CloseHydraulicRadiusOutline : &MeasureModule::AddOutlineVertex;
    // Idle, the passing values and dead ends, and any other: nothing.
    return nullptr;
}

std::optional<Press> MeasureModule::PressAt(float x, float y)
{
    const auto px = ToCoordinate(x);
    const auto py = ToCoordinate(y);
    if (px && py)
        return Press{{*px, *py}, x, y};
    ui.MsgBox.Show("This point lies outside the area that can be measured", "Point refused",
                   platform::MessageBox::Buttons::Ok);
    return std::nullopt;
}

void MeasureModule::Picture2_MouseDown(int button, int /*shift*/, float x, float y)
{
    // The middle button never comes here: its press starts the viewport's pan.
    using platform::MouseButton::Left, platform::MouseButton::Right;
    if (button != Left && button != Right)
        return;
    // A press the code ignores is ignored wherever it falls; one it takes is refused,
    // before anything is stored, when its point does not fit 16 bits.
    const Step step = StepFor(State.ToolMode, button == Right);
    if (!step)
        return;
    if (const auto press = PressAt(x, y)) {
        (this->*step)(*press);
        // A completion that stopped early has left a dead end, where presses do nothing:
        // the status line must stop asking for points.
        if (Code::IsPassingValue(State.ToolMode))
            SetInstruction(kChooseAToolAgain);
    }
}

void MeasureModule::RestoreFromFullScreen(const Press& /*press*/)
{
    if (RestoreNormalView)
        RestoreNormalView();
}

void MeasureModule::BeginSegment(const Press& press)
{
    const Point p = press.p;
    auto& r = State.Registers;
    r.PX[0] = p.x;
    r.PY[0] = p.y;
    r.AnchorX = p.x;
    r.AnchorY = p.y;
    // The band starts with its drawn end on its anchor: zero length.
    r.BandX[0] = p.x;
    r.BandY[0] = p.y;
    KeepPoint(p, true);
    ++State.ToolMode;
}

void MeasureModule::KeepPoint(Point p, bool first)
{
    if (first)
        pointsUnderWay.clear();
    const double zoom = State.ZoomFactor > 0 ? double(State.ZoomFactor) : 1.0;
    pointsUnderWay.push_back({p.x, p.y, p.x / zoom, p.y / zoom});
}

void MeasureModule::Report(Measurement m)
{
    m.Unit = State.ScaleUnit;
    m.Zoom = State.ZoomFactor;
    m.UnitsPerPixel = State.UnitsPerPixel;
    m.Points = pointsUnderWay;
    // Into the log first, so that the row is there while the box shows the result.
    if (MeasurementReported)
        MeasurementReported(m);
    if (m.Kind == MeasurementKind::Scale)
        return;
    const ResultMessage message = MessageFor(m, ui.Locale);
    ui.MsgBox.Show(message.prompt, message.title, platform::MessageBox::Buttons::Ok);
    UpdateResultsPanel();
}

void MeasureModule::DrawSegment()
{
    const auto& r = State.Registers;
    ui.Picture2.SetDrawMode(platform::DrawMode::Copy);
    ui.Picture2.Line(r.PX[0], r.PY[0], r.PX[1], r.PY[1], State.LineColour);
}

void MeasureModule::InvertSegment()
{
    const auto& r = State.Registers;
    ui.Picture2.SetDrawMode(platform::DrawMode::Invert);
    ui.Picture2.Line(r.PX[0], r.PY[0], r.PX[1], r.PY[1], State.LineColour);
}

double PixelDistance(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1)
{
    // Whole-pixel differences, formed before any floating point; int holds every
    // difference of two 16-bit coordinates, so none can wrap.
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    return std::sqrt(double(dx) * dx + double(dy) * dy);
}

double MeasureModule::SegmentPixelLength() const
{
    const auto& r = State.Registers;
    return PixelDistance(r.PX[0], r.PY[0], r.PX[1], r.PY[1]);
}

} // namespace measure
