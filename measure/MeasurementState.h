#pragma once
// The measurement state: one instance for the process, held by MeasureModule. Every
// field is zero or empty until the main window's initialisation gives its start values.

#include "measure/ToolCodes.h"
#include "platform/Colour.h"

#include <array>
#include <cstdint>
#include <string>

namespace measure {

struct PointRegisters {
    std::int16_t StartX = 0, StartY = 0; // first vertex of an outline
    std::array<std::int16_t, 3> PX{};    // PX[0] segment start, PX[1] its end, PX[2] third point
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
    std::string ScaleUnit; // the unit written after the accepted scale's number, "" for none
    platform::Colour LineColour = 0;
    std::string InstructionText;

    // The logo frame that the next tick shows, 0 to 8.
    std::int16_t LogoFrame = 0;
};

} // namespace measure
