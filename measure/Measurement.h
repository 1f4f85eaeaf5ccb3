#pragma once
// A result as the engine reports it: one record from which the message box, the results
// panel and the results log are all made, so the three can never tell different stories.
// The values are the stored 32-bit ones; the points are kept in surface pixels (as the
// tools drew them) and in picture pixels (surface pixels over the zoom), so the record
// still means something after the zoom has changed.

#include "platform/Locale.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace measure {

enum class MeasurementKind { Scale, Distance2D, Distance3D, Angle, CurveLength, Area, HydraulicRadius };

struct MeasuredPoint {
    std::int16_t x = 0, y = 0;         // surface pixels at the zoom of the press
    double pictureX = 0, pictureY = 0; // picture pixels
};

struct Measurement {
    MeasurementKind Kind = MeasurementKind::Distance2D;
    // The result: a length, an angle in degrees, an area or a hydraulic radius; for a
    // scale, the real length the user typed.
    double Value = 0;
    std::string Unit;            // the length unit of the scale in force, "" when it named none
    std::optional<double> Depth; // the depth difference of a 3D distance
    // An outline's figures, real units (squared for the area).
    std::optional<float> Area, Perimeter, ClosingLength, WettedPerimeter, WettedHydraulicRadius;
    std::vector<MeasuredPoint> Points;
    float Zoom = 0;
    float UnitsPerPixel = 0; // real units per surface pixel at Zoom
};

// The unit that the user wrote after the number of a scale answer: the text after its
// last digit, blanks trimmed ("25 m" gives "m", "12.5mm" "mm", "25" nothing).
std::string UnitOfAnswer(const std::string& answer);

// The unit of the record's value as the log writes it: "°" for an angle, the length unit
// squared for an area, the length unit otherwise ("" without one).
std::string ValueUnit(const Measurement& m);

// The message box that reports the record (a scale has none: empty title). Texts and
// rounding are the ones the tools have always shown.
struct ResultMessage {
    std::string prompt, title;
};
ResultMessage MessageFor(const Measurement& m, const platform::Locale& locale);

// The real length per picture pixel at the record's zoom.
double UnitsPerPicturePixel(const Measurement& m);

} // namespace measure
