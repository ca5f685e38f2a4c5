#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace kestrova {

// Bytes free for this user on the file system that holds `path`, measured at its nearest
// existing folder (the destination may not exist yet); -1 when it cannot be measured.
double FreeBytesFor(const QString& path);

// The device number of the file system that holds `path`, at its nearest existing folder;
// none when it cannot be told.
std::optional<uint64_t> FileSystemOf(const QString& path);

}  // namespace kestrova
