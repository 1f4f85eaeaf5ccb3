// Rounding and the text of results: any 32-bit float, any number of decimals we show.

#include "FuzzLocale.h"
#include "measure/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    float value;
    std::memcpy(&value, data, sizeof value);
    const int decimals = data[4] % 5;
    const auto& locale = fuzz::LocaleFor(data[5]);

    (void)measure::ToCoordinate(value);
    if (std::isfinite(value))
        (void)measure::ToCoordinateClamped(double(value));
    if (!std::isfinite(value))
        return 0;

    const float rounded = measure::RoundHalfEven(value, decimals);
    if (std::isfinite(rounded)) {
        // Rounding what is already rounded changes nothing, and never moves a value
        // by more than half a unit of the last decimal (and the float's own step).
        if (measure::RoundHalfEven(rounded, decimals) != rounded)
            std::abort();
        const double unit = std::pow(10.0, -decimals);
        if (std::fabs(double(rounded) - double(value)) > unit / 2 + std::fabs(double(value)) * 1e-7)
            std::abort();
    }

    // The text of a result reads back, in the same locale, to within its seven digits.
    const std::string text = measure::SingleText(value, locale);
    const auto back = measure::StrictNumber(text, locale);
    if (!back || std::fabs(*back - double(value)) > std::fabs(double(value)) * 5e-7)
        std::abort();
    if (std::isfinite(rounded))
        (void)measure::RoundedText(value, decimals, locale);
    return 0;
}
