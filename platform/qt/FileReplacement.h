#pragma once
// A file replaced whole: the new one is written apart and takes the old one's place in
// one rename, only once it is complete, so a failed write never leaves half a file or
// loses the old one. It is written without a name (O_TMPFILE) in the folder of the file
// it replaces, so a writer killed part-way leaves nothing behind, and is named only for
// the rename, with a short name of its own, so that any legal name can be written under.
// A symbolic link is written through: its target is replaced in its own folder, and the
// link stays. Each failure throws platform::Failure with the system's reason.

#include <cstddef>
#include <string>

namespace platform::qt {

class FileReplacement {
public:
    // Starts the new file for path, with the permissions of the file it replaces, or
    // those a new file of the user's gets.
    explicit FileReplacement(const std::string& path);
    // Drops the new file unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Appends bytes to the new file; false, with the reason kept for Fail, when the
    // system refuses them.
    bool Write(const char* data, std::size_t size);
    // Throws the reason a Write failed.
    [[noreturn]] void Fail() const;
    // Puts the new file in place of the old one.
    void Commit();

private:
    void CreateNamed();
    void Link();
    std::string ShortName();

    int folder_ = -1;
    std::string name_;      // the name replaced, in folder_
    int fd_ = -1;           // the new file while it is written
    std::string temporary_; // its name while it has one and is not in place
    int writeError_ = 0;
};

} // namespace platform::qt
