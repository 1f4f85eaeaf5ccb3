#include "platform/qt/FileReplacement.h"

#include "platform/Failure.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::qt {

namespace {

// Tries at a free short name before the folder is taken to be the trouble.
constexpr int NameTries = 100;

std::string Reason(const char* what, int error = errno) { return std::string(what) + ": " + std::strerror(error); }

// The file a path names once every symbolic link on the way is followed; a link that
// leads nowhere yet names the file to create. Relative links count from their own folder.
std::string LinkTarget(std::string path)
{
    constexpr int MaxLinks = 40; // as the kernel's own limit before ELOOP
    for (int hop = 0; hop < MaxLinks; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            throw Failure(Reason("cannot follow the link"));
        link.resize(std::size_t(length));
        const std::size_t slash = path.rfind('/');
        if (link.front() != '/' && slash != std::string::npos)
            link.insert(0, path, 0, slash + 1);
        path = std::move(link);
    }
    throw Failure(Reason("cannot follow the link", ELOOP));
}

} // namespace

FileReplacement::FileReplacement(const std::string& path)
{
    if (path.empty())
        throw Failure("no file name");
    const std::string target = LinkTarget(path);
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    name_ = slash == std::string::npos ? target : target.substr(slash + 1);
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        throw Failure(Reason("cannot write beside the file"));

    mode_t mode = 0;
    struct stat existing {};
    if (::fstatat(folder_, name_.c_str(), &existing, 0) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        // A file system that cannot make a nameless file gets the short name at once.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            const std::string reason = Reason("cannot write beside the file");
            ::close(folder_);
            throw Failure(reason);
        }
        try {
            CreateNamed();
        } catch (...) {
            ::close(folder_);
            throw;
        }
    }
    ::fchmod(fd_, mode);
}

FileReplacement::~FileReplacement()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty())
        ::unlinkat(folder_, temporary_.c_str(), 0);
    ::close(folder_);
}

bool FileReplacement::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            writeError_ = n < 0 ? errno : EIO;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

void FileReplacement::Fail() const { throw Failure(Reason("cannot write the file", writeError_ ? writeError_ : EIO)); }

void FileReplacement::Commit()
{
    if (temporary_.empty())
        Link();
    const int closing = fd_;
    fd_ = -1;
    // Some file systems report a failed write only when the file is closed.
    if (::close(closing) != 0)
        throw Failure(Reason("cannot write the file"));
    if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
        throw Failure(Reason("cannot replace the file"));
    temporary_.clear();
}

std::string FileReplacement::ShortName()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::minstd_rand random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string name = ".tessamark-";
    for (int i = 0; i < 6; ++i)
        name += letters[pick(random)];
    return name;
}

void FileReplacement::CreateNamed()
{
    for (int i = 0; i < NameTries; ++i) {
        std::string name = ShortName();
        fd_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            temporary_ = std::move(name);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    throw Failure(Reason("cannot write beside the file"));
}

void FileReplacement::Link()
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int i = 0; i < NameTries; ++i) {
        std::string name = ShortName();
        // Through /proc for any user; without /proc, the descriptor itself, which only a
        // privileged process may link.
        if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0
            || (errno == ENOENT && ::linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)) {
            temporary_ = std::move(name);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    throw Failure(Reason("cannot write beside the file"));
}

} // namespace platform::qt
