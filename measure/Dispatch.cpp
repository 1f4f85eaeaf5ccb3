// The mouse-down dispatcher of Picture2 and the shared steps of the tools.

#include "measure/MeasureModule.h"
#include "measure/NumberText.h"

#include <cmath>

namespace measure {

void MeasureModule::Picture2_MouseDown(int button, int /*shift*/, float x, float y)
{
    const auto px = ToCoordinate(x);
    const auto py = ToCoordinate(y);
    // A point that does not fit 16 bits is refused before anything is stored.
    const auto point = [&]() -> std::optional<Point> {
        if (px && py)
            return Point{*px, *py};
        ui.MsgBox.Show("This point lies outside the area that can be measured", "Point refused",
                       platform::MessageBox::Buttons::Ok);
        return std::nullopt;
    };

    // The middle button never comes here: its press starts the viewport's pan.
    using platform::MouseButton::Left, platform::MouseButton::Right;
    if (button != Left && button != Right)
        return;

    const std::int16_t code = State.ToolMode;
    switch (code) {
    case Code::ConstructionLine:
    case Code::Scale:
    case Code::Distance2D:
    case Code::Distance3D:
        if (const auto p = point())
            BeginSegment(*p);
        return;
    case Code::ConstructionLine + 1:
        if (const auto p = point())
            EndConstructionLine(*p);
        return;
    case Code::Scale + 1:
        if (const auto p = point())
            EndScale(*p);
        return;
    case Code::Distance2D + 1:
        if (const auto p = point())
            End2DDistance(*p);
        return;
    case Code::Distance3D + 1:
        if (const auto p = point())
            End3DDistance(*p);
        return;
    case Code::FullScreen:
        if (RestoreNormalView)
            RestoreNormalView();
        return;
    default:
        return; // codes still to come, passing values and dead ends: nothing
    }
}

void MeasureModule::BeginSegment(Point p)
{
    auto& r = State.Registers;
    r.PX[0] = p.x;
    r.PY[0] = p.y;
    r.AnchorX = p.x;
    r.AnchorY = p.y;
    // The band starts with its drawn end on its anchor: zero length.
    r.BandX[0] = p.x;
    r.BandY[0] = p.y;
    ++State.ToolMode;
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

double MeasureModule::SegmentPixelLength() const
{
    const auto& r = State.Registers;
    // Whole-pixel differences, formed before any floating point; int holds every
    // difference of two 16-bit coordinates, so none can wrap.
    const int dx = r.PX[1] - r.PX[0];
    const int dy = r.PY[1] - r.PY[0];
    return std::sqrt(double(dx) * dx + double(dy) * dy);
}

} // namespace measure
