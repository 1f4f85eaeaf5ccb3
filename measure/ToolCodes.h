#pragma once
// Every value ToolMode can take, named once. A tool button sets its tool's start code;
// each press that fixes a point moves the code one step on; the press that completes a
// two- or three-point tool moves it to the tool's passing value before it draws, asks or
// computes anything, and to Idle only when it succeeds. The polyline tools count their
// points in their code instead, within a range each.

#include <cstdint>

namespace measure::Code {

constexpr std::int16_t Idle = 0;
constexpr std::int16_t FullScreen = -20;

// Construction line
constexpr std::int16_t ConstructionLine = 1;        // chosen
constexpr std::int16_t ConstructionLineStarted = 2; // first end fixed
constexpr std::int16_t ConstructionLineEnding = 3;  // passing value

// Angle
constexpr std::int16_t Angle = 10;
constexpr std::int16_t AngleStarted = 11;     // first point fixed
constexpr std::int16_t AngleVertexFixed = 12; // vertex fixed
constexpr std::int16_t AngleEnding = 13;      // passing value

// Scale
constexpr std::int16_t Scale = 20;
constexpr std::int16_t ScaleStarted = 21; // first point fixed
constexpr std::int16_t ScaleEnding = 22;  // passing value

// Distance in the picture plane
constexpr std::int16_t Distance2D = 30;
constexpr std::int16_t Distance2DStarted = 31;
constexpr std::int16_t Distance2DEnding = 32;

// Distance between two depth planes
constexpr std::int16_t Distance3D = 35;
constexpr std::int16_t Distance3DStarted = 36;
constexpr std::int16_t Distance3DEnding = 37;

// The dead ends: a completion that stopped early left its passing value in place, and
// presses do nothing there until a tool is chosen again.
constexpr std::int16_t AngleFailed = AngleEnding;     // the angle could not be computed
constexpr std::int16_t ScaleRefused = ScaleEnding;    // the real distance was refused
constexpr std::int16_t DepthEmpty = Distance3DEnding; // the depth question got no number

// The polyline tools: the start code is the tool chosen with no point yet; from the
// first point on, the code minus the start code counts the points placed.
constexpr std::int16_t RunningLength = 40;
constexpr std::int16_t Area = 400;
constexpr std::int16_t HydraulicRadius = 800;

struct Range {
    std::int16_t first, last;
    constexpr bool Contains(int code) const { return code >= first && code <= last; }
};
constexpr Range CurveUnderWay{RunningLength + 1, Area - 1};
constexpr Range AreaOutlineUnderWay{Area + 1, HydraulicRadius - 1};
constexpr Range HydraulicRadiusOutlineUnderWay{HydraulicRadius + 1, INT16_MAX};

// A passing value: only the press that completes a tool holds it, unless that press
// stopped early and left it as a dead end.
constexpr bool IsPassingValue(int code)
{
    return code == ConstructionLineEnding || code == AngleEnding || code == ScaleEnding || code == Distance2DEnding
           || code == Distance3DEnding;
}

// Whether mouse moves draw the rubber band: in every code that awaits a further point.
constexpr bool IsBandState(int code)
{
    return code == ConstructionLineStarted || code == AngleStarted || code == AngleVertexFixed || code == ScaleStarted
           || code == Distance2DStarted || code == Distance3DStarted || CurveUnderWay.Contains(code)
           || AreaOutlineUnderWay.Contains(code) || HydraulicRadiusOutlineUnderWay.Contains(code);
}

} // namespace measure::Code
