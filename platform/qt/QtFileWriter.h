#pragma once
// Whole files written into a temporary beside the file and renamed over it only once
// every byte is written, so a failed export never leaves half a file or loses the old
// one. A symbolic link is written through.

#include "platform/Services.h"

namespace platform::qt {

class QtFileWriter final : public platform::FileWriter {
public:
    void WriteFile(const std::string& path, const std::string& bytes) override;
};

} // namespace platform::qt
