#pragma once
// File names travel through the contracts as the bytes the file system holds, which
// need not be UTF-8: a folder from an old Latin-1 system holds "caf\xE9.jpg". Qt 6 takes
// every name as UTF-8 and cannot hold such a name in a QString (its file dialog does not
// even list it), so names cross into Qt and back through these two functions.

#include <QString>

#include <string>

namespace platform::qt {

// The name for the user's eyes: its UTF-8 sequences as they are, every byte outside
// one as the Latin-1 character of that byte ("caf\xE9" shows as "café").
QString DisplayFileName(const std::string& bytes);

// The bytes of an existing file the user named with a QString, such as a name typed in
// the file dialog: its UTF-8 form where that exists, else, folder by folder, the entry
// whose display name is the one typed. A name that matches nothing stays UTF-8.
std::string FileSystemName(const QString& name);

} // namespace platform::qt
