#include "platform/qt/QtFileWriter.h"

#include "platform/Failure.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::qt {

namespace {

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// The file that a name means: a symbolic link is written through, as other editors do,
// so the link stays and its target gets the new bytes.
std::string TargetOf(const std::string& path)
{
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    return path; // a dangling link: its name is replaced
}

} // namespace

void QtFileWriter::WriteFile(const std::string& path, const std::string& bytes)
{
    const std::string target = TargetOf(path);
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    // A short name of fixed length in the target's own folder: the rename stays on one
    // file system, and a name that is already as long as the system allows still works.
    std::string temporary = folder + (slash == std::string::npos ? "/" : "") + ".tessamark-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw Failure(Reason("cannot write beside the file"));
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const std::string reason = Reason("cannot write the file");
            ::close(fd);
            ::unlink(temporary.c_str());
            throw Failure(reason);
        }
        data += written;
        left -= std::size_t(written);
    }
    // The file gets the permissions a new file of the user's gets, not mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string reason = Reason("cannot replace the file");
        ::unlink(temporary.c_str());
        throw Failure(reason);
    }
}

} // namespace platform::qt
