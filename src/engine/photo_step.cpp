#include "engine/photo_step.h"

#include <cerrno>
#include <utility>

#include "engine/target_folder_rule.h"
#include "engine/target_name_rule.h"
#include "platform/folder_separator.h"
#include "platform/path_codec.h"
#include "platform/same_photo.h"
#include "platform/temp_files.h"

namespace kestrova {
namespace {

PhotoStepResult Failed(PhotoStepResult result, QString reason) {
  result.Status = PhotoStatus::Failed;
  result.Reason = std::move(reason);
  return result;
}

}  // namespace

const char* PhotoStatusName(PhotoStatus status) {
  switch (status) {
    case PhotoStatus::Copied:
      return "copied";
    case PhotoStatus::Moved:
      return "moved";
    case PhotoStatus::Planned:
      return "planned";
    case PhotoStatus::Duplicate:
      return "duplicate";
    case PhotoStatus::Failed:
      return "failed";
  }
  return "failed";
}

PhotoStep::PhotoStep(PhotoStepSetup setup) : setup_(setup), files_(setup_.Hook) {}

bool PhotoStep::Taken(const std::string& path) const {
  // A real run leaves the test to publishing, which never replaces and moves on to the
  // next name: the same names result, without a look-up ahead of each photo.
  return setup_.DryRun && (planned_.count(path) != 0 || NameTakenOnDisk(path));
}

// A move across file systems that was killed after its copy was published but before the
// source was removed left the photo twice. Run again, the same move would add a copy
// under the next free name; instead it ends where the earlier one put the copy: the
// first name the rules would try that holds the photo's own bytes, the earlier names
// holding other files as always. A target of this run is taken like any file, so a
// second photo with the same bytes is a photo of its own.
std::optional<std::string> PhotoStep::EarlierCopyName(const std::string& folder,
                                                      const std::string& base,
                                                      const std::string& extension,
                                                      const std::string& source) const {
  bool onDisk = false;  // of the name looked at last: the one found
  FreeNameSearch names(folder, base, extension, [&](const std::string& path) {
    if (moved_.count(path) != 0 || planned_.count(path) != 0) return true;
    onDisk = NameTakenOnDisk(path);
    return onDisk && !HoldsCopyOf(path, source);
  });
  std::string name = names.Next();
  if (!onDisk) return std::nullopt;
  return name;
}

PhotoStepResult PhotoStep::SortFolders(SortJob& job, qsizetype i, const SortOptions& options,
                                       const TIOParamsVals& params) {
  PhotoStepResult result;
  const QString& photoPath = job.PhotoPaths.at(i);
  const std::string destination = PathToNative(job.DestinationFolder);
  // A relative or empty destination would put photos wherever the program was started.
  if (destination.empty() || destination.front() != kFolderSeparator) {
    return Failed(result, QStringLiteral("the destination folder is not a full path"));
  }

  std::string folderText;
  bool keepFileName = !options.RenameImages;
  if (HasUsableDate(params)) {
    folderText = FolderTextFor(options, DateSourceOf(params), photoPath);
  } else {
    job.NoExifReport.append(NoExifReportLine(photoPath));
    folderText = kNotSortedFolder;
    keepFileName = true;
    result.NoExif = true;
  }
  const std::string folder = TargetFolderPath(destination, folderText);
  if (!IsSafeFolderText(folderText)) {
    return Failed(result,
                  QStringLiteral("the folder name is not valid: ") + PathFromNative(folderText));
  }

  const std::string base =
      NewNameBase(options, params, PathToNative(job.PhotoNames.at(i)), keepFileName);
  const std::string source = PathToNative(photoPath);
  const std::string extension = ExtensionOf(source);
  if (!IsSafeFileName(base + extension)) {
    return Failed(
        result, QStringLiteral("the file name is not valid: ") + PathFromNative(base + extension));
  }

  if (setup_.SkipDuplicates) {
    if (const std::optional<std::string> held = duplicates_.Find(folder, base, extension, source)) {
      result.TargetPath = PathFromNative(*held);
      result.Status = PhotoStatus::Duplicate;
      return result;
    }
  }

  if (!job.CopyFiles) {
    if (const std::optional<std::string> copy = EarlierCopyName(folder, base, extension, source)) {
      result.TargetPath = PathFromNative(folder + *copy);
      if (setup_.DryRun) {
        planned_.insert(folder + *copy);
        result.Status = PhotoStatus::Planned;
        return result;
      }
      const FileStamp stamp = setup_.Journal ? StampOf(source).value_or(FileStamp{}) : FileStamp{};
      if (setup_.Journal) setup_.Journal->Intent(JournalOp::Move, source, folder + *copy, stamp);
      const FileOpResult done = files_.FinishMove(source, folder + *copy);
      if (!done.Ok()) return Failed(result, DescribeFailure(done));
      if (setup_.Journal) setup_.Journal->Done(JournalOp::Move, source, folder + *copy, stamp);
      moved_.insert(folder + *copy);
      result.Status = PhotoStatus::Moved;
      return result;
    }
  }

  FreeNameSearch names(folder, base, extension,
                       [this](const std::string& path) { return Taken(path); });
  const std::string first = names.Next();
  result.TargetPath = PathFromNative(folder + first);
  if (setup_.DryRun) {
    planned_.insert(folder + first);
    result.Status = PhotoStatus::Planned;
    return result;
  }

  // A copy killed in an earlier run left its temporary file here; clear such leftovers
  // once per folder and run.
  if (swept_.insert(folder).second) RemoveAbandonedTemps(folder);

  // The name found first, then the following ones for as long as publishing finds them
  // taken.
  std::string offered;
  const JournalOp op = job.CopyFiles ? JournalOp::Copy : JournalOp::Move;
  const FileStamp stamp = setup_.Journal ? StampOf(source).value_or(FileStamp{}) : FileStamp{};
  const NextFreeName next = [&] {
    std::string name = offered.empty() ? names.Next() : std::exchange(offered, {});
    if (setup_.Journal) setup_.Journal->Intent(op, source, folder + name, stamp);
    return name;
  };
  const auto transfer = [&] {
    offered = first;
    return job.CopyFiles ? files_.Copy(source, folder, next) : files_.Move(source, folder, next);
  };
  // Most photos go to a folder that exists already; a missing one shows as "no such file"
  // (or "not a folder") at the target, and only then are the folders made.
  FileOpResult done = transfer();
  if ((done.Error == ENOENT || done.Error == ENOTDIR) && done.FailedOp != FileOp::OpenSource) {
    if (setup_.Journal) setup_.Journal->FoldersToMake(folder);
    if (const FileOpResult made = files_.CreateFolders(folder); !made.Ok()) {
      return Failed(result, DescribeFailure(made));
    }
    done = transfer();
  }
  if (!done.Ok()) return Failed(result, DescribeFailure(done));
  result.TargetPath = PathFromNative(folder + done.Name);
  if (setup_.Journal) setup_.Journal->Done(op, source, folder + done.Name, stamp);
  if (setup_.SkipDuplicates) duplicates_.Published(folder, done.Name);
  if (job.CopyFiles) {
    result.Status = PhotoStatus::Copied;
  } else {
    moved_.insert(folder + done.Name);
    result.Status = PhotoStatus::Moved;
  }
  return result;
}

}  // namespace kestrova
