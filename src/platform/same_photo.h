#pragma once

#include <string>

namespace kestrova {

// Whether `candidate` holds the photo at `source` as a file of its own: the same bytes,
// or the same file under a second name (a link left by an interrupted move). The photo's
// own entry, reached by another path, is not a copy of it. Reads both files whole when
// their sizes match.
bool HoldsCopyOf(const std::string& candidate, const std::string& source);

}  // namespace kestrova
