#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/duplicate_finder.h"
#include "engine/name_numbers.h"
#include "engine/photo_metadata_reader.h"
#include "engine/run_journal.h"
#include "engine/sidecars.h"
#include "engine/sort_options.h"
#include "job/sort_job.h"
#include "platform/file_op_hook.h"
#include "platform/file_operations.h"
#include "platform/temp_files.h"

namespace kestrova {

// Duplicate: the target folder holds the photo's bytes already; it was not copied, and
// on a move it stays at its source.
enum class PhotoStatus { Copied, Moved, Planned, Duplicate, Failed };

// "copied", "moved", "planned", "duplicate" or "failed".
const char* PhotoStatusName(PhotoStatus status);

struct PhotoStepResult {
  PhotoStatus Status = PhotoStatus::Failed;
  // Where the photo went, or would go in a dry run; for a duplicate, the file holding it. For a
  // failure, the path that the rules planned, or empty when they refused the name.
  QString TargetPath;
  // No usable date: the photo went (or would go) to "Not Sorted" under its own name.
  bool NoExif = false;
  // Why the photo failed, a short sentence for the user; empty otherwise.
  QString Reason;
  // The kind of file, and where the date that placed it came from (kNone for "Not Sorted").
  PhotoType Type = PhotoType::kJpeg;
  DateSource DateFrom = DateSource::kNone;

  bool Sorted() const { return Status != PhotoStatus::Failed; }
};

struct PhotoStepSetup {
  // Plan only: no folder is made and no file touched. Names on disk and those planned
  // for earlier photos of the same step count as taken, as the real run would find them.
  bool DryRun = false;
  // Sees, and in tests fails, each file operation; not owned.
  FileOpHook* Hook = nullptr;
  // Told of each file about to be published and of each one done, so that the run can be
  // undone; not owned, none in a dry run.
  RunJournal* Journal = nullptr;
  // A photo whose bytes its target folder holds already, under its target name or a
  // numbered form of it, is left where it is.
  bool SkipDuplicates = false;
};

// The work of a run for one photo, shared by the wizard's worker and the command-line
// tool. Use one object for a whole run: the first photo put into a folder also clears it
// of temporary files that killed copies left there.
class PhotoStep {
 public:
  explicit PhotoStep(PhotoStepSetup setup = {});

  // Photo `i` of the job, whose metadata is `params`: the folder rule gives its target
  // folder (and a NoExifReport line for a photo without usable date), the name rule a
  // free name, then the folders are made and the photo copied (job.CopyFiles) or moved,
  // never replacing a file. A move finds where an interrupted earlier move of the same
  // photo left its copy, and only removes the source. A failure is returned with its
  // reason; the caller counts it and goes on.
  PhotoStepResult SortFolders(SortJob& job, qsizetype i, const SortOptions& options,
                              const TIOParamsVals& params);

 private:
  bool Taken(const std::string& path) const;
  bool OfThisRun(const std::string& path) const;
  std::optional<uint64_t> EarlierCopyNumber(const std::string& folder, const std::string& base,
                                            const std::string& extension, const std::string& source,
                                            const std::string& key);
  std::function<bool(uint64_t)> ForeignTest(bool move, const std::string& folder,
                                            const std::string& base,
                                            const std::string& extension) const;
  // The photo has gone to `name` in `folder`: its sidecars follow; a sidecar that cannot
  // fails the result with the reason, the photo staying where it went.
  PhotoStepResult WithSidecars(PhotoStepResult result, const std::vector<Sidecar>& sidecars,
                               const std::string& folder, const std::string& name, bool copy);

  PhotoStepSetup setup_;
  FileOperations files_;
  std::unordered_set<std::string> planned_;  // targets of a dry run so far
  std::unordered_set<std::string> moved_;    // targets of a move run so far
  AbandonedTempSweep sweep_;
  NameNumbers numbers_;
  SidecarFinder sidecars_;
  // Sidecar targets of a dry run so far, with the sidecar planned for each.
  std::unordered_map<std::string, std::string> planned_sidecars_;
  DuplicateFinder duplicates_;
};

}  // namespace kestrova
