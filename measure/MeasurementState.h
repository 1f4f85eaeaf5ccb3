#pragma once
// The measurement state: one instance for the process, held by MeasureModule. Every
// field is zero or empty until the main window's initialisation gives its start values.

#include "platform/Colour.h"

#include <array>
#include <cstdint>
#include <string>

namespace measure {

// ToolMode codes that name a tool's start or a step a press passes through.
namespace Code {
constexpr std::int16_t Idle = 0;
constexpr std::int16_t ConstructionLine = 1;
constexpr std::int16_t Angle = 10;
constexpr std::int16_t Scale = 20;
constexpr std::int16_t Distance2D = 30;
constexpr std::int16_t Distance3D = 35;
constexpr std::int16_t RunningLength = 40;
constexpr std::int16_t Area = 400;
constexpr std::int16_t HydraulicRadius = 800;
constexpr std::int16_t FullScreen = -20;
} // namespace Code

struct PointRegisters {
    std::int16_t StartX = 0, StartY = 0;   // first vertex of an outline
    std::array<std::int16_t, 3> PX{};      // PX[0] segment start, PX[1] its end, PX[2] third point
    std::array<std::int16_t, 3> PY{};
    std::int16_t AnchorX = 0, AnchorY = 0; // fixed end of the rubber band
    std::array<std::int16_t, 2> BandX{};   // free end: [0] now drawn, [1] being drawn
    std::array<std::int16_t, 2> BandY{};
};

struct PolygonSums {
    float FirstX = 0, FirstY = 0;
    float CurX = 0, CurY = 0;
    float PrevX = 0, PrevY = 0;
    float SumXPrevY = 0, SumYPrevX = 0;
    float Area = 0; // the last area, real units squared
};

struct MeasurementState {
    std::int16_t ToolMode = 0;
    PointRegisters Registers;
    PolygonSums Sums;
    float ZoomFactor = 0;        // zoom of the displayed picture, 0 until a picture is loaded
    float ZoomAtScale = 0;       // ZoomFactor when the scale tool was chosen
    float UnitsPerPixel = 0;     // real units per surface pixel at the current zoom
    float BaseUnitsPerPixel = 0; // the same as calibrated, at ZoomAtScale
    float LastDistance = 0;
    float LastAngle = 0;
    float LastHydraulicRadius = 0;
    std::string DepthText;
    platform::Colour LineColour = 0;
    std::string InstructionText;
};

} // namespace measure
