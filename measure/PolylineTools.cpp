// The polyline tools: the running length of a curve, and the area and hydraulic radius
// of an outline. Left presses place points, a right press finishes. The drawing and the
// lengths use the rounded points; the area uses the unrounded press positions, in
// shoelace sums rounded to 32-bit floats after every term.

#include "measure/MeasureModule.h"
#include "measure/NumberText.h"

#include <cmath>
#include <string>

namespace measure {

namespace {

using platform::MessageBox;

constexpr const char* kCurveUnderWay = "When the whole curve is digitised, press the right mouse button";
constexpr const char* kOutlineUnderWay = "When the whole surface is digitised, press the right mouse button";
constexpr const char* kStopped = "Digitising is stopped";

constexpr const char* kAreaTitle = "Calculated surface area";
constexpr const char* kHydraulicRadiusTitle = "Calculated values";

std::string TooLarge(const char* quantity) { return std::string("The ") + quantity + " is too large to be shown"; }

} // namespace

bool MeasureModule::AddPolylinePoint(const Press& press, bool rangeFull, const char* fullMessage)
{
    auto& r = State.Registers;
    // The code counts the points, and the next code belongs to another tool: the
    // polyline keeps its code, so the right press still reports it.
    if (rangeFull) {
        ui.MsgBox.Show(fullMessage, "Point refused", MessageBox::Buttons::Ok);
        return false;
    }
    // Refused before anything is stored, so the length stays one a float can hold.
    const double length = double(State.LastDistance)
                          + PixelDistance(r.PX[0], r.PY[0], press.p.x, press.p.y) * double(State.UnitsPerPixel);
    if (!FitsFloat(length)) {
        ui.MsgBox.Show(TooLarge("distance"), "Point refused", MessageBox::Buttons::Ok);
        return false;
    }

    r.PX[1] = press.p.x;
    r.PY[1] = press.p.y;
    r.AnchorX = press.p.x;
    r.AnchorY = press.p.y;
    // The band's drawn end keeps the last move's position; the next move overwrites this.
    r.BandX[1] = press.p.x;
    r.BandY[1] = press.p.y;
    ++State.ToolMode;
    DrawSegment();
    KeepPoint(press.p);
    State.LastDistance = float(length);
    r.PX[0] = r.PX[1];
    r.PY[0] = r.PY[1];
    return true;
}

void MeasureModule::EndPolyline(const Press& press)
{
    auto& r = State.Registers;
    State.ToolMode = Code::Idle;
    SetInstruction(kStopped);
    r.PX[1] = press.p.x;
    r.PY[1] = press.p.y;
    r.AnchorX = press.p.x;
    r.AnchorY = press.p.y;
    ui.Picture2.SetPointer(platform::PointerShape::Default);
    // The band from the last point to this press, inverted away; this press is no point
    // of the polyline.
    InvertSegment();
}

void MeasureModule::AddCurvePoint(const Press& press)
{
    SetInstruction(kCurveUnderWay);
    AddPolylinePoint(press, State.ToolMode == Code::CurveUnderWay.last,
                     "The curve holds the most points it can take: press the right mouse button to finish it");
}

void MeasureModule::FinishCurve(const Press& press)
{
    EndPolyline(press);
    Measurement curve;
    curve.Kind = MeasurementKind::CurveLength;
    curve.Value = State.LastDistance;
    Report(std::move(curve));
}

void MeasureModule::BeginOutline(const Press& press)
{
    auto& r = State.Registers;
    auto& s = State.Sums;
    s.SumXPrevY = 0;
    s.SumYPrevX = 0;
    r.StartX = press.p.x;
    r.StartY = press.p.y;
    r.PX[0] = press.p.x;
    r.PY[0] = press.p.y;
    s.FirstX = s.PrevX = press.x;
    s.FirstY = s.PrevY = press.y;
    r.AnchorX = press.p.x;
    r.AnchorY = press.p.y;
    r.BandX[0] = press.p.x;
    r.BandY[0] = press.p.y;
    KeepPoint(press.p, true);
    ++State.ToolMode;
}

void MeasureModule::AddOutlineVertex(const Press& press)
{
    SetInstruction(kOutlineUnderWay);
    const bool full =
        State.ToolMode == Code::AreaOutlineUnderWay.last || State.ToolMode == Code::HydraulicRadiusOutlineUnderWay.last;
    if (!AddPolylinePoint(press, full,
                          "The outline holds the most points it can take: press the right mouse button to close it"))
        return;
    auto& s = State.Sums;
    s.CurX = press.x;
    s.CurY = press.y;
    s.SumXPrevY = float(double(s.SumXPrevY) + double(s.CurX) * s.PrevY);
    s.SumYPrevX = float(double(s.SumYPrevX) + double(s.CurY) * s.PrevX);
    s.PrevX = press.x;
    s.PrevY = press.y;
}

void MeasureModule::DrawClosingEdge()
{
    const auto& r = State.Registers;
    ui.Picture2.SetDrawMode(platform::DrawMode::Copy);
    ui.Picture2.Line(r.StartX, r.StartY, r.PX[1], r.PY[1], State.LineColour);
}

bool MeasureModule::CloseSumsAndComputeArea(const char* title)
{
    auto& s = State.Sums;
    // Closed from the last left press back to the first point: the right press takes
    // no part in the area.
    s.SumXPrevY = float(double(s.SumXPrevY) + double(s.FirstX) * s.PrevY);
    s.SumYPrevX = float(double(s.SumYPrevX) + double(s.FirstY) * s.PrevX);
    const double unitsPerPixel = State.UnitsPerPixel;
    // The absolute value makes the direction of travel irrelevant.
    const double area = std::fabs(0.5 * (double(s.SumXPrevY) - double(s.SumYPrevX))) * unitsPerPixel * unitsPerPixel;
    if (!FitsFloat(area)) {
        ui.MsgBox.Show(TooLarge("area"), title, MessageBox::Buttons::Ok);
        return false;
    }
    s.Area = float(area);
    return true;
}

void MeasureModule::CloseAreaOutline(const Press& press)
{
    EndPolyline(press);
    DrawClosingEdge();
    if (!CloseSumsAndComputeArea(kAreaTitle))
        return;
    // LastDistance keeps the open outline's length, without the closing edge.
    Measurement area;
    area.Kind = MeasurementKind::Area;
    area.Value = State.Sums.Area;
    area.Area = State.Sums.Area;
    Report(std::move(area));
}

void MeasureModule::CloseHydraulicRadiusOutline(const Press& press)
{
    EndPolyline(press);
    DrawClosingEdge();
    const auto& r = State.Registers;
    // The perimeter closes to the right press, unlike the area. The closing line is the
    // water surface of a channel traced from one bank to the other: the log keeps it
    // apart, with the wetted perimeter that the traced bed alone gives.
    KeepPoint(press.p);
    const float wetted = State.LastDistance;
    const double closing = PixelDistance(r.StartX, r.StartY, r.PX[1], r.PY[1]) * double(State.UnitsPerPixel);
    const double perimeter = double(State.LastDistance) + closing;
    if (!FitsFloat(perimeter)) {
        ui.MsgBox.Show(TooLarge("perimeter"), kHydraulicRadiusTitle, MessageBox::Buttons::Ok);
        return;
    }
    State.LastDistance = float(perimeter);
    if (!CloseSumsAndComputeArea(kHydraulicRadiusTitle))
        return;
    // An outline on one pixel has no perimeter: its hydraulic radius is reported as 0,
    // not as the NaN or infinity of a zero divisor. Any other perimeter is at least one
    // pixel long, so the quotient fits a float wherever the area did.
    State.LastHydraulicRadius =
        State.LastDistance == 0 ? 0.0f : float(double(State.Sums.Area) / double(State.LastDistance));
    Measurement radius;
    radius.Kind = MeasurementKind::HydraulicRadius;
    radius.Value = State.LastHydraulicRadius;
    radius.Area = State.Sums.Area;
    radius.Perimeter = State.LastDistance;
    // Every term is no longer than the perimeter, which fits a float.
    radius.ClosingLength = float(closing);
    radius.WettedPerimeter = wetted;
    if (wetted != 0)
        radius.WettedHydraulicRadius = float(double(State.Sums.Area) / double(wetted));
    Report(std::move(radius));
}

} // namespace measure
