#pragma once

#include <QString>

namespace kestrova {

// Where the journals of runs live: "Kestrova 3/runs" in $XDG_STATE_HOME, or in
// ~/.local/state when that is not set to a full path. Empty when neither is known.
QString GetRunJournalsPath();

}  // namespace kestrova
