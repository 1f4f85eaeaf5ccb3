#pragma once
// Whole files, replaced as FileReplacement says: a failed or killed export never leaves
// half a file, loses the old one or leaves anything beside it. A symbolic link is
// written through.

#include "platform/Services.h"

namespace platform::qt {

class QtFileWriter final : public platform::FileWriter {
public:
    void WriteFile(const std::string& path, const std::string& bytes) override;
};

} // namespace platform::qt
