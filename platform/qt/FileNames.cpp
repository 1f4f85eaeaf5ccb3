/*
 * Converts names between the bytes the file system holds and the QStrings the user sees.
 * DisplayFileName walks the bytes, keeping each well-formed UTF-8 sequence and turning any other
 * byte into the character of the same value. FileSystemName goes back: an existing UTF-8 form
 * wins; otherwise it rebuilds the path one component at a time, replacing a missing component with
 * the entry in the folder built so far whose display name matches.
 */
#include "platform/qt/FileNames.h"

#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>

namespace platform::qt {

namespace {

// Length of the well-formed UTF-8 sequence at the start of bytes, or 0.
std::size_t SequenceLength(const unsigned char* b, std::size_t size)
{
    // The bounds test makes a sequence cut off by the end of the bytes count as malformed.
    auto continuation = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < size && b[i] >= low && b[i] <= high;
    };
    const unsigned char lead = b[0];
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // E0 needs A0 or above to refuse overlong forms; ED stops at 9F to refuse surrogates.
        const bool second = lead == 0xE0   ? continuation(1, 0xA0)
                            : lead == 0xED ? continuation(1, 0x80, 0x9F)
                                           : continuation(1);
        return second && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // F0 needs 90 or above (overlong); F4 stops at 8F, keeping code points at or below
        // U+10FFFF.
        const bool second = lead == 0xF0   ? continuation(1, 0x90)
                            : lead == 0xF4 ? continuation(1, 0x80, 0x8F)
                                           : continuation(1);
        return second && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

bool Exists(const std::string& path)
{
    struct stat status {};
    // lstat, so a dangling symbolic link still counts as existing.
    return ::lstat(path.c_str(), &status) == 0;
}

// The entry of folder whose display name is wanted, or the empty text.
std::string EntryShownAs(const std::string& folder, const QString& wanted)
{
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(directory)) {
        // When two entries display alike, such as UTF-8 "café" and Latin-1 "caf\xE9", the one
        // readdir returns first wins.
        if (DisplayFileName(entry->d_name) == wanted) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(directory);
    return found;
}

} // namespace

QString DisplayFileName(const std::string& bytes)
{
    QString name;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = SequenceLength(b + at, bytes.size() - at);
        if (length == 0) {
            // Byte 0xE9 becomes U+00E9.
            name += QChar(char16_t(b[at]));
            ++at;
        } else {
            name += QString::fromUtf8(bytes.data() + at, qsizetype(length));
            at += length;
        }
    }
    return name;
}

std::string FileSystemName(const QString& name)
{
    const std::string utf8 = name.toStdString();
    if (utf8.empty() || Exists(utf8))
        return utf8;
    const QStringList parts = name.split(u'/');
    std::string path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            path += '/';
        const std::string part = parts[i].toStdString();
        // "/home/x" splits into "", "home", "x"; the empty first part keeps the leading slash.
        if (part.empty() || Exists(path + part)) {
            path += part;
            continue;
        }
        const std::string entry = EntryShownAs(path, parts[i]);
        if (entry.empty())
            return utf8;
        path += entry;
    }
    return path;
}

} // namespace platform::qt
