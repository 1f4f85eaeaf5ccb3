/*
 * Turns numbers into text and text into numbers for the measuring engine. Output rounds with
 * nearbyint (halves to even in the default mode) and prints seven significant digits with the
 * locale's decimal separator. Input has two readers that both build a canonical ASCII number
 * string and hand it to ParseCanonical: LeadingNumber drops blanks anywhere and stops at the first
 * character that cannot continue the number, while StrictNumber must use up the whole trimmed
 * text. Pointer positions become 16-bit coordinates either refused or clamped when out of range.
 */
#include "measure/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace measure {

namespace {

// Indexed by the decimals count; .at throws std::out_of_range for any count outside 0 to 4.
constexpr std::array<double, 5> kPowersOfTen{1.0, 10.0, 100.0, 1000.0, 10000.0};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses "[-]digits[.digits][e[+-]digits]" already stripped to ASCII; out-of-range
// exponents saturate to an infinity or zero of the right sign.
double ParseCanonical(const std::string& number, bool negative, bool exponentNegative)
{
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    (void)end;
    // from_chars leaves value untouched on an out-of-range result, so the exponent's sign decides:
    // "1e-400" becomes 0 and "1e400" becomes infinity.
    if (error == std::errc::result_out_of_range)
        value = exponentNegative ? 0.0 : std::numeric_limits<double>::infinity();
    // The sign is applied here because the number string never carries one.
    return negative ? -value : value;
}

} // namespace

float RoundHalfEven(float value, int decimals)
{
    // For a float and up to four decimals, double(value) * 10^n is exact, so the
    // half-way test of nearbyint (round to even in the default mode) is exact too.
    const double scale = kPowersOfTen.at(std::size_t(decimals));
    // Example: 0.125f to 2 decimals is 12.5 after scaling, nearbyint gives 12, so the result is
    // 0.12; 2.5f to 0 decimals gives 2.
    return float(std::nearbyint(double(value) * scale) / scale);
}

double RoundHalfEven(double value, int decimals)
{
    const double scale = kPowersOfTen.at(std::size_t(decimals));
    return std::nearbyint(value * scale) / scale;
}

std::string SingleText(float value, const platform::Locale& locale)
{
    // -0.0f compares equal to 0.0f, so both zeros give "0".
    if (value == 0.0f)
        return "0";
    char buffer[32];
    // %G drops trailing zeros and switches to exponent form for exponents below -4 or from 7 up,
    // e.g. 12345678 prints as "1.234568E+07".
    std::snprintf(buffer, sizeof buffer, "%.7G", double(value));
    std::string text(buffer);
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, locale.DecimalSeparator());
    return text;
}

std::string RoundedText(float value, int decimals, const platform::Locale& locale)
{
    return SingleText(RoundHalfEven(value, decimals), locale);
}

double LeadingNumber(std::string_view text)
{
    // Blanks are removed before reading, so "1 2.5" reads as 12.5.
    std::string chars;
    chars.reserve(text.size());
    for (char c : text)
        if (!IsBlank(c))
            chars += c;

    std::size_t i = 0;
    bool negative = false;
    if (i < chars.size() && (chars[i] == '+' || chars[i] == '-'))
        negative = chars[i++] == '-';

    std::string number;
    while (i < chars.size() && IsDigit(chars[i]))
        number += chars[i++];
    if (i < chars.size() && chars[i] == '.') {
        number += chars[i++];
        while (i < chars.size() && IsDigit(chars[i]))
            number += chars[i++];
    }
    // A sign or a point with no digit, such as "-" or ".", reads as 0.
    if (number.empty() || number == ".")
        return 0.0;

    // The exponent counts only when at least one digit follows it: "2e" reads as 2.
    bool exponentNegative = false;
    if (i < chars.size() && (chars[i] == 'e' || chars[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < chars.size() && (chars[j] == '+' || chars[j] == '-')) {
            exponentNegative = chars[j] == '-';
            exponent += chars[j++];
        }
        if (j < chars.size() && IsDigit(chars[j])) {
            while (j < chars.size() && IsDigit(chars[j]))
                exponent += chars[j++];
            number += exponent;
        }
    }
    // ".5" becomes "0.5", so the string handed on always starts with a digit.
    if (number.front() == '.')
        number.insert(number.begin(), '0');
    return ParseCanonical(number, negative, exponentNegative);
}

std::optional<double> StrictNumber(std::string_view text, const platform::Locale& locale)
{
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    const std::string_view body = text.substr(first, last - first);
    const std::string decimal = locale.DecimalSeparator();
    const std::string group = locale.GroupSeparator();
    // An empty separator never matches, so a locale without grouping accepts no group separator.
    const auto startsWith = [&](std::size_t at, const std::string& token) {
        return !token.empty() && body.substr(at, token.size()) == token;
    };

    std::size_t i = 0;
    bool negative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-'))
        negative = body[i++] == '-';

    std::string number;
    int digits = 0;
    while (i < body.size()) {
        if (IsDigit(body[i])) {
            number += body[i++];
            ++digits;
        } else if (digits > 0 && startsWith(i, group) && i + group.size() < body.size()
                   && IsDigit(body[i + group.size()])) {
            i += group.size(); // a group separator stands only between digits
        } else {
            break;
        }
    }
    // No integer digit is needed before the decimal separator, and "5." is accepted with no digit
    // after it.
    if (startsWith(i, decimal)) {
        i += decimal.size();
        number += '.';
        while (i < body.size() && IsDigit(body[i])) {
            number += body[i++];
            ++digits;
        }
    }
    // digits counts both parts, so a text of only a sign or a separator gives nothing.
    if (digits == 0)
        return std::nullopt;

    bool exponentNegative = false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        number += 'e';
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
            exponentNegative = body[i] == '-';
            number += body[i++];
        }
        const std::size_t exponentStart = i;
        while (i < body.size() && IsDigit(body[i]))
            number += body[i++];
        // Unlike the lenient reading, an E without exponent digits makes the whole text invalid.
        if (i == exponentStart)
            return std::nullopt;
    }
    if (i != body.size())
        return std::nullopt;
    if (number.front() == '.')
        number.insert(number.begin(), '0');

    const double value = ParseCanonical(number, negative, exponentNegative);
    // Overflow saturates to infinity and is refused; underflow to zero is accepted.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

bool FitsFloat(double value)
{
    // Infinities and NaN fail the first test; anything above about 3.4e38 in size fails the
    // second.
    return std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max());
}

std::optional<std::int16_t> ToCoordinate(float position)
{
    // 2.5 rounds to 2 and 3.5 to 4; a NaN fails both comparisons and is refused.
    const double rounded = std::nearbyint(double(position));
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() && rounded <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt; // also NaN
    return std::int16_t(rounded);
}

std::int16_t ToCoordinateClamped(double position)
{
    // NaN cannot be rounded or ordered, so it maps to 0; other values clamp, e.g. 40000.2 gives
    // 32767.
    if (std::isnan(position))
        return 0;
    const double rounded = std::nearbyint(position);
    constexpr double lowest = std::numeric_limits<std::int16_t>::min();
    constexpr double highest = std::numeric_limits<std::int16_t>::max();
    return std::int16_t(rounded < lowest ? lowest : rounded > highest ? highest : rounded);
}

} // namespace measure
