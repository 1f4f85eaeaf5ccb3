// The lenient and strict readings of typed numbers, on any text in any of our locales.

#include "FuzzLocale.h"
#include "measure/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& locale = fuzz::LocaleFor(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const double lenient = measure::LeadingNumber(text);
    if (std::isnan(lenient))
        std::abort(); // the lenient reading gives a number, an infinity at worst

    if (const auto strict = measure::StrictNumber(text, locale)) {
        if (!std::isfinite(*strict))
            std::abort(); // a value beyond a double must give nothing
        // Where the locale writes numbers as the lenient reading does (a point, no
        // groups), a text both accept must mean the same number to both.
        if (locale.DecimalSeparator() == "." && locale.GroupSeparator().empty() && lenient != *strict)
            std::abort();
    }
    return 0;
}
