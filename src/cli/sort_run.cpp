/*
 * Takes the photos of a job in list order and returns the counts of the run. A photo's header is
 * read first; a move then looks for an earlier move to finish, and otherwise the shared step
 * places the photo. The result goes to the counts, the report and the bar, in that order. The stop
 * flag or an exception ends the loop early, with the remainder in NotHandled.
 */
#include "cli/sort_run.h"

#include <exception>
#include <optional>
#include <string>
#include <unordered_set>

#include "cli/finish_move.h"
#include "engine/image_en_io.h"
#include "engine/photo_step.h"
#include "engine/target_folder_rule.h"
#include "platform/path_codec.h"

namespace kestrova {
namespace {

void Count(RunCounts& counts, const PhotoStepResult& result) {
  // Failure is tested first, so a failed photo without EXIF counts once, as failed.
  if (!result.Sorted()) {
    ++counts.Failed;
  } else if (result.NoExif) {
    ++counts.NotSorted;
  } else {
    ++counts.Sorted;
  }
}

}  // namespace

RunCounts SortPhotos(SortJob& job, const SortOptions& options, const SortRunSetup& setup,
                     const std::atomic<bool>& stop, Report& report) {
  RunCounts counts;
  counts.Found = static_cast<int>(job.PhotoPaths.size());
  counts.DryRun = setup.DryRun;
  counts.Move = !job.CopyFiles;
  if (setup.Bar != nullptr) setup.Bar->Start(counts.Found);

  // One reader for the run, as the wizard has.
  TImageEnIO reader;
  PhotoStepSetup stepSetup;
  stepSetup.DryRun = setup.DryRun;
  stepSetup.Hook = setup.Hook;
  PhotoStep step(std::move(stepSetup));
  std::unordered_set<std::string> targets;  // of this run, planned or made

  for (qsizetype i = 0; i < job.PhotoPaths.size(); ++i) {
    if (stop) {
      // Stopped at index 3 of 10, three photos are done and 7 are not handled.
      counts.NotHandled = static_cast<int>(job.PhotoPaths.size() - i);
      break;
    }
    const QString& source = job.PhotoPaths.at(i);
    PhotoStepResult result;
    try {
      reader.ParamsFromFile(source);
      std::optional<PhotoStepResult> earlier;
      if (!job.CopyFiles) earlier = EarlierMoveOf(job, i, options, reader.Params, targets);
      if (earlier) {
        // This branch bypasses SortFolders, so the line is added here.
        if (earlier->NoExif) job.NoExifReport.append(NoExifReportLine(source));
        result = setup.DryRun ? *earlier : FinishMove(source, *earlier, setup.Hook);
      } else {
        result = step.SortFolders(job, i, options, reader.Params);
      }
    } catch (const std::exception& error) {
      // As in the wizard, an error inside a photo's step ends the run; this photo and the
      // ones after it stay where they are.
      result.Status = PhotoStatus::Failed;
      result.Reason = QString::fromLocal8Bit(error.what());
      // The failing photo is counted as failed, not here: at index 3 of 10 this gives 6.
      counts.NotHandled = static_cast<int>(job.PhotoPaths.size() - i - 1);
    }
    if (result.Sorted()) targets.insert(PathToNative(result.TargetPath));
    Count(counts, result);
    // Otherwise the report line would start behind the bar; Done then redraws it at once.
    if (setup.Bar != nullptr && setup.EraseBarForLines) setup.Bar->Erase();
    report.Photo(source, result);
    if (setup.Bar != nullptr) setup.Bar->Done(static_cast<int>(i + 1));
    if (counts.NotHandled > 0) break;
  }
  counts.Stopped = stop;
  counts.NoExifReport = !job.NoExifReport.isEmpty();
  if (setup.Bar != nullptr) setup.Bar->Erase();
  return counts;
}

}  // namespace kestrova
