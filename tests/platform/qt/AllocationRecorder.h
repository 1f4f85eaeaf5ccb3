#pragma once
// The largest single heap request made while a recorder is alive, so that a test can
// prove a hostile header was refused before its claimed size was allocated. Where the
// address sanitizer owns malloc, nothing is recorded and Available() says so.

#include <cstddef>

namespace fixtures {

class AllocationRecorder {
public:
    AllocationRecorder();
    ~AllocationRecorder();
    static bool Available();
    std::size_t Largest() const;
};

} // namespace fixtures
