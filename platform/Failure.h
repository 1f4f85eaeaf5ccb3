#pragma once
// Every contract operation that can fail reports it by throwing platform::Failure.
// Callers that guard their steps in phases catch it at the phase boundary; a cancelled
// common dialog is a Failure too, which callers treat as "do nothing".

#include <stdexcept>
#include <string>

namespace platform {

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
