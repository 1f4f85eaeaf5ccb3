#pragma once
// The number conventions a fuzz input picks with its first byte: the point and comma
// locales users have, and a blank as the group separator.

#include "platform/Locale.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class FixedLocale final : public platform::Locale {
public:
    FixedLocale(std::string decimal, std::string group) : decimal_(std::move(decimal)), group_(std::move(group)) {}
    std::string DecimalSeparator() const override { return decimal_; }
    std::string GroupSeparator() const override { return group_; }

private:
    std::string decimal_, group_;
};

inline const FixedLocale& LocaleFor(std::uint8_t choice)
{
    static const FixedLocale locales[] = {
        {".", ","}, {",", "."}, {",", " "}, {".", ""}, {",", ""},
    };
    return locales[choice % (sizeof locales / sizeof locales[0])];
}

} // namespace fuzz
