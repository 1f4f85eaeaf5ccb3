#pragma once
// What the program remembers between runs: the additions' options and where the user
// left their windows. Values are text under a "group/name" key; a key never written
// reads as the fallback. The specified start values (line width, colour...) never go
// here: every run starts from them.

#include <string>

namespace platform {

class Settings {
public:
    virtual ~Settings() = default;
    virtual std::string Value(const std::string& key, const std::string& fallback = {}) const = 0;
    virtual void SetValue(const std::string& key, const std::string& value) = 0;
};

} // namespace platform
