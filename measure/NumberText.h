#pragma once
// How numbers pass between the user and the engine: results are rounded on the stored
// 32-bit value, halves to even, and written in the general form of a 32-bit float in
// the user's locale; typed numbers are read either leniently (the leading number, "."
// as the decimal point) or strictly (a whole number in the user's locale).

#include "platform/Locale.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace measure {

// value rounded to `decimals` (0 to 4) decimals, halves to the even neighbour.
float RoundHalfEven(float value, int decimals);
double RoundHalfEven(double value, int decimals);

// The general form of a 32-bit float: at most seven significant digits, no trailing
// zeros, the locale's decimal separator, no grouping; 0 for a zero of either sign.
// The value must be finite.
std::string SingleText(float value, const platform::Locale& locale);

// RoundHalfEven, then SingleText.
std::string RoundedText(float value, int decimals, const platform::Locale& locale);

// The lenient leading-number reading: blanks, tabs and line feeds are ignored wherever
// they stand, "." is the decimal point whatever the locale, an optional sign and an
// exponent introduced by E are read, and reading stops at the first character that
// cannot continue the number. A text that does not begin with a number gives 0; an
// exponent too large gives an infinity of the number's sign.
double LeadingNumber(std::string_view text);

// The strict, locale-aware conversion: the whole text, less surrounding blanks, must be
// an optional sign, digits (the locale's group separator allowed between the digits of
// the integer part), optionally the locale's decimal separator and digits, and
// optionally an exponent. Anything else, or a value beyond a double, gives nothing.
std::optional<double> StrictNumber(std::string_view text, const platform::Locale& locale);

// Whether a 32-bit float can hold the value as a finite number.
bool FitsFloat(double value);

// A pointer coordinate as a 16-bit point coordinate: the nearest integer, halves to
// even; nothing when it does not fit 16 bits (or is not a number).
std::optional<std::int16_t> ToCoordinate(float position);

// The same conversion, clamped to the 16-bit range instead of refused.
std::int16_t ToCoordinateClamped(double position);

} // namespace measure
