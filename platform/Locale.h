#pragma once
// The user's number conventions, which the number text of results and the strict
// reading of typed numbers follow.

#include <string>

namespace platform {

class Locale {
public:
    virtual ~Locale() = default;
    virtual std::string DecimalSeparator() const = 0; // "." or ","
    virtual std::string GroupSeparator() const = 0;   // "," or "." or a blank, maybe empty
};

} // namespace platform
