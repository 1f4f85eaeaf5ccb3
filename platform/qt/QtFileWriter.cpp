/*
 * Hands the whole byte string to a FileReplacement, calls Fail when Write reports false, then
 * calls Commit.
 */
#include "platform/qt/QtFileWriter.h"

#include "platform/qt/FileReplacement.h"

namespace platform::qt {

void QtFileWriter::WriteFile(const std::string& path, const std::string& bytes)
{
    FileReplacement file(path);
    if (!file.Write(bytes.data(), bytes.size()))
        file.Fail();
    file.Commit();
}

} // namespace platform::qt
