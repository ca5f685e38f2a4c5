#pragma once

#include <atomic>

#include "cli/progress_bar.h"
#include "cli/report.h"
#include "engine/sort_options.h"
#include "job/sort_job.h"
#include "platform/file_op_hook.h"

namespace kestrova {

struct SortRunSetup {
  bool DryRun = false;
  FileOpHook* Hook = nullptr;     // not owned
  ProgressBar* Bar = nullptr;     // none when no bar is shown; not owned
  bool EraseBarForLines = false;  // the report goes to the bar's terminal too
};

// The wizard's run without its windows: each photo of the job in list order, read, put
// in place by the shared per-photo step and reported; `stop` is tested before each photo.
RunCounts SortPhotos(SortJob& job, const SortOptions& options, const SortRunSetup& setup,
                     const std::atomic<bool>& stop, Report& report);

}  // namespace kestrova
