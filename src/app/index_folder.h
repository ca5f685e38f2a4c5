#pragma once

#include <QString>

namespace kestrova {

// Where the indexes of destinations live: "Kestrova 3" in $XDG_CACHE_HOME, or in ~/.cache
// when that is not set to a full path. Empty when neither is known. Only a cache: removing
// it costs the next run that skips duplicates a read of its destination.
QString GetIndexFolderPath();

}  // namespace kestrova
