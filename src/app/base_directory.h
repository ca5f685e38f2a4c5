#pragma once

#include <QString>

namespace kestrova {

// A base directory of the user's, as the XDG base directory rules give it: the full path
// in `variable`, else `homeFallback` below the home folder (a relative value is ignored).
// No trailing separator; empty when neither is known.
QString BaseDirectory(const char* variable, const QString& homeFallback);

}  // namespace kestrova
