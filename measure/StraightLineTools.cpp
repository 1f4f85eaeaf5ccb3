// The second press of the construction line, the scale and the 2D and 3D distances,
// and the relation that keeps the scale true across zoom.

#include "measure/MeasureModule.h"
#include "measure/NumberText.h"

#include <cmath>

namespace measure {

using platform::MessageBox;

void MeasureModule::FixSecondPoint(Point p)
{
    ui.Picture2.SetPointer(platform::PointerShape::Default);
    KeepPoint(p);
    State.Registers.PX[1] = p.x;
    State.Registers.PY[1] = p.y;
    ++State.ToolMode; // the passing value, before anything is drawn, asked or computed
    DrawSegment();
}

void MeasureModule::EndConstructionLine(const Press& press)
{
    FixSecondPoint(press.p);
    ui.lblCurrentColor.SetBackColour(ui.CommonDialog1.GetColour());
    State.ToolMode = Code::Idle;
}

void MeasureModule::EndScale(const Press& press)
{
    FixSecondPoint(press.p);
    const double pixels = SegmentPixelLength();

    const std::string answer =
        ui.InputBox.Ask("What is the real distance between the selected points ?", "Scale the picture");
    const double value = LeadingNumber(answer);
    // Two presses on one pixel, or a ratio a 32-bit float cannot hold (too large, or so
    // small it would become 0), are refused like any other invalid scale.
    const double ratio = pixels > 0 ? value / pixels : 0.0;
    if (!(value > 0) || !FitsFloat(ratio) || float(ratio) == 0.0f) {
        ui.MsgBox.Show("Select a number greater than zero", "Invalid selection", MessageBox::Buttons::Ok);
        return; // Code::ScaleRefused: presses do nothing until a tool is chosen again
    }
    State.UnitsPerPixel = float(ratio);
    State.BaseUnitsPerPixel = State.UnitsPerPixel;
    State.ScaleUnit = UnitOfAnswer(answer);
    SetScaleToolsEnabled(true);
    State.ToolMode = Code::Idle;
    Measurement scale;
    scale.Kind = MeasurementKind::Scale;
    scale.Value = value;
    Report(std::move(scale));
}

bool MeasureModule::ReportDistance(double distance, MeasurementKind kind)
{
    Measurement result;
    result.Kind = kind;
    if (!FitsFloat(distance)) {
        ui.MsgBox.Show("The distance is too large to be shown", MessageFor(result, ui.Locale).title,
                       MessageBox::Buttons::Ok);
        return false;
    }
    State.LastDistance = float(distance);
    result.Value = State.LastDistance;
    if (kind == MeasurementKind::Distance3D)
        result.Depth = StrictNumber(State.DepthText, ui.Locale);
    Report(std::move(result));
    return true;
}

void MeasureModule::End2DDistance(const Press& press)
{
    FixSecondPoint(press.p);
    if (ReportDistance(SegmentPixelLength() * double(State.UnitsPerPixel), MeasurementKind::Distance2D))
        State.ToolMode = Code::Idle;
}

void MeasureModule::End3DDistance(const Press& press)
{
    FixSecondPoint(press.p);
    const auto& r = State.Registers;

    State.DepthText =
        ui.InputBox.Ask("What is the difference in depth between the two points ?", "Perpendicular depth difference");
    if (State.DepthText.empty())
        return; // no result: Code::DepthEmpty
    const auto depth = StrictNumber(State.DepthText, ui.Locale);
    if (!depth) {
        ui.MsgBox.Show("The depth difference must be a number", "Perpendicular depth difference",
                       MessageBox::Buttons::Ok);
        return; // Code::DepthEmpty, as for an empty answer
    }
    const double unitsPerPixel = State.UnitsPerPixel;
    const double depthPixels = *depth / unitsPerPixel;
    const int dx = r.PX[1] - r.PX[0];
    const int dy = r.PY[1] - r.PY[0];
    const double distance = std::sqrt(double(dx) * dx + double(dy) * dy + depthPixels * depthPixels) * unitsPerPixel;
    if (ReportDistance(distance, MeasurementKind::Distance3D))
        State.ToolMode = Code::Idle;
}

void MeasureModule::ApplyZoomRelation()
{
    // The product first: a calibration made at zoom z holds z/zoom times as many units
    // per pixel at the new zoom.
    const double units = double(State.BaseUnitsPerPixel) * double(State.ZoomAtScale) / double(State.ZoomFactor);
    const bool holds = FitsFloat(units) && (units == 0 || float(units) != 0.0f);
    if (holds) {
        State.UnitsPerPixel = float(units);
        return;
    }
    // A scale that a 32-bit float cannot carry to this zoom (it would become infinite or
    // 0) is refused like any other invalid scale: nothing is measured with it, and the
    // measuring tools wait for a new one. A measurement already begun cannot finish.
    State.UnitsPerPixel = 0;
    SetScaleToolsEnabled(false);
    if (State.ToolMode >= Code::Distance2D)
        State.ToolMode = Code::Idle;
    ui.MsgBox.Show("The scale cannot be kept at this magnification, set the scale again", "Invalid scale",
                   MessageBox::Buttons::Ok);
}

} // namespace measure
