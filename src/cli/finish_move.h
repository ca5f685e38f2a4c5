#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "engine/image_en_io.h"
#include "engine/photo_step.h"
#include "engine/sort_options.h"
#include "job/sort_job.h"
#include "platform/file_op_hook.h"

namespace kestrova {

// A move across file systems that was killed after its copy was published but before
// the source was removed leaves the photo twice. Run again, the same move would add a
// third copy under the next free name; instead the run finishes the earlier move.

// The plan for photo i when one of the names the rules would try for it already holds
// the photo's own bytes (the earlier names holding other files, as always): status
// planned, the target that name. None otherwise. `thisRun` holds the targets of this run
// so far, taken like any file: a second photo with the same bytes in the same run is a
// photo of its own, not a move to finish. Changes nothing.
std::optional<PhotoStepResult> EarlierMoveOf(const SortJob& job, qsizetype i,
                                             const SortOptions& options,
                                             const TIOParamsVals& params,
                                             const std::unordered_set<std::string>& thisRun);

// Makes sure the copy is on disk, then removes the source: the photo stays whole at the
// target, or at both places if this fails.
PhotoStepResult FinishMove(const QString& source, PhotoStepResult planned, FileOpHook* hook);

}  // namespace kestrova
