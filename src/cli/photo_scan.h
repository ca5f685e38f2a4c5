#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

#include "job/sort_job.h"
#include "platform/photo_types.h"

namespace kestrova {

// Lists `folder` in the job with the photos below it, as page 1's scan does: the same
// masks for the same types, the same order, the same names. Stops early when `stop` is
// set; `found` hears the count of the job's photos so far. Photos in folders on a file
// system for which `sizesWanted` is false are listed with size 0.
void AddPhotosOf(SortJob& job, const QString& folder, const std::atomic<bool>& stop,
                 const std::function<void(int)>& found, PhotoTypes types = kJpegOnly,
                 std::function<bool(uint64_t device)> sizesWanted = {});

}  // namespace kestrova
