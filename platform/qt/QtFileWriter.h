#pragma once
// Whole files written as QSaveFile writes them: into a temporary beside the file, renamed
// over it only once every byte is on disk, so a failed export never leaves half a file.

#include "platform/Services.h"

namespace platform::qt {

class QtFileWriter final : public platform::FileWriter {
public:
    void WriteFile(const std::string& path, const std::string& bytes) override;
};

} // namespace platform::qt
