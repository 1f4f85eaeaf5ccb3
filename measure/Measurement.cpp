/*
 * Builds what a result record says to the user and the log: the unit typed after a scale's number,
 * the unit written after a value, the message box text and title for each kind of result, and the
 * real length per picture pixel. MessageFor rounds each figure on its 32-bit value to three
 * decimals, halves to even, and writes it in the user's locale through NumberText.
 */
#include "measure/Measurement.h"

#include "measure/NumberText.h"

#include <cctype>

namespace measure {

std::string UnitOfAnswer(const std::string& answer)
{
    // Only what follows the last digit counts: "25 m" has its last digit at index 1, so the
    // trimmed rest is "m"; a text without any digit gives "".
    const auto lastDigit = answer.find_last_of("0123456789");
    if (lastDigit == std::string::npos)
        return {};
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t first = lastDigit + 1, last = answer.size();
    while (first < last && isBlank(answer[first]))
        ++first;
    while (last > first && isBlank(answer[last - 1]))
        --last;
    return answer.substr(first, last - first);
}

std::string ValueUnit(const Measurement& m)
{
    switch (m.Kind) {
    case MeasurementKind::Angle: return "°";
    case MeasurementKind::Area: return m.Unit.empty() ? std::string() : m.Unit + "²";
    default: return m.Unit;
    }
}

ResultMessage MessageFor(const Measurement& m, const platform::Locale& locale)
{
    // The cast to float makes the shown figure the stored 32-bit one, even though the record holds
    // a double.
    const auto rounded = [&locale](double value) { return RoundedText(float(value), 3, locale); };
    switch (m.Kind) {
    // An empty title is how a caller learns that a scale has no message box.
    case MeasurementKind::Scale: return {};
    case MeasurementKind::Distance2D: return {"The distance is: " + rounded(m.Value), "Converted 2D-length"};
    case MeasurementKind::Distance3D: return {"The distance is: " + rounded(m.Value), "Converted 3D-length"};
    case MeasurementKind::Angle:
        // The angle is stored already rounded to 4 decimals, and shown as stored.
        return {"The measured angle is: " + SingleText(float(m.Value), locale) + " degrees", "Calculated angle"};
    case MeasurementKind::CurveLength:
        return {"The cumulative distance is: " + rounded(m.Value), "Calculated cummulative distance"};
    case MeasurementKind::Area: return {"The total surface area is: " + rounded(m.Value), "Calculated surface area"};
    case MeasurementKind::HydraulicRadius:
        return {"The area is: " + rounded(m.Area.value_or(0)) + "   " + "The perimeter is: "
                    + rounded(m.Perimeter.value_or(0)) + "   " + "The hydraulic radius is: " + rounded(m.Value),
                "Calculated values"};
    }
    // Reached only when Kind holds a value outside the named kinds.
    return {};
}

// A picture pixel spans Zoom surface pixels, so 0.5 units per surface pixel at zoom 2 gives 1 unit
// per picture pixel.
double UnitsPerPicturePixel(const Measurement& m) { return double(m.UnitsPerPixel) * double(m.Zoom); }

} // namespace measure
