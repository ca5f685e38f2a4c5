#pragma once

#include <QString>

namespace kestrova {

// Bytes free for this user on the file system that holds `path`, measured at its nearest
// existing folder (the destination may not exist yet); -1 when it cannot be measured.
double FreeBytesFor(const QString& path);

}  // namespace kestrova
