/*
 * Checks the text conversions the engine relies on. RoundedText writes captions and messages,
 * LeadingNumber reads text leniently, StrictNumber reads a whole text under a locale, and pointer
 * positions become 16-bit coordinates. Locales are fixed fakes, so results do not depend on the
 * machine's settings.
 */
#include "FakePlatform.h"

#include "measure/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace measure;

namespace {
// The decimal separator comes first and the grouping separator second: kDot uses a point decimal
// with comma grouping, and kComma the reverse.
const fake::FixedLocale kDot{".", ","};
const fake::FixedLocale kComma{",", "."};
} // namespace

TEST(NumberTextTest, RoundsTheStoredFloatHalvesToEvenAndWritesSevenSignificantDigits)
{
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // Rounding works on the float as stored. 2.35f lies just below 2.35 and so gives 2.3, while
    // 2.25f is an exact half and goes to the even 2.2. Trailing zeros are dropped, and values past
    // seven significant digits switch to E notation.
    const Case cases[] = {
        {12.34f, 1, "12.3"},        {1.0f, 2, "1"},           {2.25f, 1, "2.2"}, // an exact half goes to even
        {2.35f, 1, "2.3"},          {2.5f, 0, "2"},           {3.5f, 0, "4"},    // 2.35f is a little below 2.35
        {89.96f, 1, "90"},          {0.04f, 1, "0"},          {-0.04f, 1, "0"},  // never "-0"
        {1234567.8f, 1, "1234568"}, {0.25f, 2, "0.25"},       {1.75f, 2, "1.75"}, {2.5f, 3, "2.5"},
        {0.05f, 3, "0.05"},         {73.7398f, 4, "73.7398"}, {1e7f, 1, "1E+07"}, {12345678.0f, 0, "1.234568E+07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundedText(c.value, c.decimals, kDot), c.text) << c.value << " to " << c.decimals;
}

TEST(NumberTextTest, UsesTheLocalesDecimalSeparatorAndNoGrouping)
{
    EXPECT_EQ(RoundedText(0.5f, 2, kComma), "0,5");
    EXPECT_EQ(RoundedText(1234.5f, 1, kComma), "1234,5");
    EXPECT_EQ(RoundedText(1234.5f, 1, kDot), "1234.5");
}

TEST(NumberTextTest, LeadingNumberReadsWhatTheTextBeginsWith)
{
    struct Case {
        const char* text;
        double value;
    };
    // Whitespace is skipped even between digits, so " 2 5 " reads 25. A comma ends the number
    // whatever the locale. A dangling exponent or sign leaves whatever was read before it.
    const Case cases[] = {
        {"25", 25},    {"25 m", 25}, {"1,5", 1},    {"abc", 0},   {"", 0},        {"0", 0},
        {"-3", -3},    {"+4", 4},    {" 2 5 ", 25}, {"\t7\n", 7}, {"1.5e2", 150}, {"2e", 2},
        {"2E-1", 0.2}, {".5", 0.5},  {"3x", 3},     {".", 0},     {"-", 0},       {"1.4", 1.4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
    EXPECT_TRUE(std::isinf(LeadingNumber("1e999")));
    EXPECT_EQ(LeadingNumber("1e-999"), 0.0);
}

TEST(NumberTextTest, StrictNumberAcceptsOnlyAWholeNumberOfTheLocale)
{
    struct Case {
        const char* text;
        const fake::FixedLocale* locale;
        std::optional<double> value;
    };
    // Grouping separators are dropped wherever they stand, so "1,5" under kDot and "1.5" under
    // kComma both read 15. A separator with no digit after it, an incomplete exponent, an overflow
    // or any trailing text gives no value.
    const Case cases[] = {
        {"5", &kDot, 5},         {"-5", &kDot, -5},          {" +2 ", &kDot, 2},
        {"1.5", &kDot, 1.5},     {"1,234.5", &kDot, 1234.5}, {"1,5", &kComma, 1.5},
        {"0,04", &kComma, 0.04}, {"1.5", &kComma, 15},       {"1e3", &kDot, 1000},
        {"0", &kDot, 0},         {".5", &kDot, 0.5},         {"1E+07", &kDot, 1e7},
        {"", &kDot, {}},         {"abc", &kDot, {}},         {"5x", &kDot, {}},
        {"1,", &kDot, {}},       {",", &kDot, {}},           {"-", &kDot, {}},
        {"1e", &kDot, {}},       {"1e999", &kDot, {}},       {"1,5", &kDot, 15},
        {"5 5", &kDot, {}},
    };
    for (const Case& c : cases) {
        const auto value = StrictNumber(c.text, *c.locale);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(NumberTextTest, PointerCoordinatesRoundHalvesToEvenAndMustFitSixteenBits)
{
    // Halves go to the even integer: 10.5 gives 10, 11.5 gives 12 and -0.5 gives 0.
    EXPECT_EQ(ToCoordinate(10.5f), 10);
    EXPECT_EQ(ToCoordinate(11.5f), 12);
    EXPECT_EQ(ToCoordinate(-0.5f), 0);
    EXPECT_EQ(ToCoordinate(32767.4f), 32767);
    EXPECT_EQ(ToCoordinate(-32768.0f), -32768);
    // 32767.5 would round to 32768, one past the 16-bit range, so it is refused rather than
    // wrapped.
    EXPECT_EQ(ToCoordinate(32767.5f), std::nullopt);
    EXPECT_EQ(ToCoordinate(-40000.0f), std::nullopt);
    EXPECT_EQ(ToCoordinate(std::numeric_limits<float>::quiet_NaN()), std::nullopt);

    // The clamped form takes a double and pins out-of-range values to the edges instead of
    // refusing them.
    EXPECT_EQ(ToCoordinateClamped(40000.0), 32767);
    EXPECT_EQ(ToCoordinateClamped(-40000.0), -32768);
    EXPECT_EQ(ToCoordinateClamped(12.5), 12);
}
