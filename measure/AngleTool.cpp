// The angle tool's vertex and third point, and ArcCos. The angle at the vertex comes
// from the three side lengths by the law of cosines.

#include "measure/MeasureModule.h"
#include "measure/NumberText.h"

#include <cmath>

namespace measure {

namespace {

// 180 divided by pi held as a 32-bit float, kept as a 32-bit float: a little smaller
// than 180/pi, and the factor every reported angle is computed with.
constexpr float kDegreesPerRadian = float(180.0 / double(3.14159265359f));
static_assert(kDegreesPerRadian == 57.2957763671875f);

} // namespace

std::optional<double> ArcCos(float x)
{
    const float underRoot = -x * x + 1.0f;
    if (!(underRoot > 0.0f))
        return std::nullopt;
    return std::atan(-double(x) / std::sqrt(double(underRoot))) + 2.0 * std::atan(1.0);
}

void MeasureModule::FixAngleVertex(const Press& press)
{
    auto& r = State.Registers;
    r.PX[1] = press.p.x;
    r.PY[1] = press.p.y;
    KeepPoint(press.p);
    // The band now runs from the vertex; its drawn end stays where the pointer left it.
    r.AnchorX = press.p.x;
    r.AnchorY = press.p.y;
    State.ToolMode = Code::AngleVertexFixed;
    DrawSegment();
}

void MeasureModule::EndAngle(const Press& press)
{
    auto& r = State.Registers;
    ui.Picture2.SetPointer(platform::PointerShape::Default);
    r.PX[2] = press.p.x;
    r.PY[2] = press.p.y;
    KeepPoint(press.p);
    State.ToolMode = Code::AngleEnding;
    ui.Picture2.SetDrawMode(platform::DrawMode::Copy);
    ui.Picture2.Line(r.PX[1], r.PY[1], r.PX[2], r.PY[2], State.LineColour);

    const double a = float(PixelDistance(r.PX[0], r.PY[0], r.PX[1], r.PY[1]));
    const double b = float(PixelDistance(r.PX[1], r.PY[1], r.PX[2], r.PY[2]));
    const double c = float(PixelDistance(r.PX[0], r.PY[0], r.PX[2], r.PY[2]));
    // Two presses on one pixel leave a zero divisor; a straight or folded angle leaves
    // a cosine of 1 in size, or beyond it by rounding, which ArcCos cannot take.
    const double divisor = (2.0 * a) * b;
    const auto radians = divisor == 0 ? std::nullopt : ArcCos(float(((a + b) + c) * ((a + b) - c) / divisor - 1.0));
    if (!radians) {
        ui.MsgBox.Show("Do not try to measure a angle of 0° or 180°", "Division by zero",
                       platform::MessageBox::Buttons::Ok);
        return; // Code::AngleFailed: presses do nothing until a tool is chosen again
    }
    State.LastAngle = float(RoundHalfEven(*radians * kDegreesPerRadian, 4));
    Measurement angle;
    angle.Kind = MeasurementKind::Angle;
    angle.Value = State.LastAngle;
    Report(std::move(angle));
    State.ToolMode = Code::Idle;
}

} // namespace measure
