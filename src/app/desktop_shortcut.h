#pragma once

#include <QString>

namespace kestrova {

// Puts a link named "Sorted Photos" on the desktop pointing at `destination`. An earlier
// link of that name is replaced; any other item of that name is left alone. Nothing is
// reported: the caller is the very end of a run. Returns whether a link was made.
bool CreateShortcut(const QString& destination);

}  // namespace kestrova
