#pragma once

#include <QString>

namespace kestrova {

struct SortJob;

// Measures the free space of the file system that holds `destination`, for this user:
// stores it in job.FreeSpaceBytes (-1 when it cannot be measured) and returns it in
// megabytes rounded half to even at two decimals.
double SpaceChecker(SortJob& job, const QString& destination);

}  // namespace kestrova
