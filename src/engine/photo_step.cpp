#include "engine/photo_step.h"

#include <cerrno>
#include <utility>

#include "engine/target_folder_rule.h"
#include "engine/target_name_rule.h"
#include "platform/folder_separator.h"
#include "platform/path_codec.h"
#include "platform/same_photo.h"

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

PhotoStepResult PhotoStep::WithSidecars(PhotoStepResult result,
                                        const std::vector<Sidecar>& sidecars,
                                        const std::string& folder, const std::string& name,
                                        bool copy) {
  if (sidecars.empty()) return result;
  QString problem = TransferSidecars(files_, setup_.Journal, sidecars, folder, name, copy);
  return problem.isEmpty() ? result : Failed(result, std::move(problem));
}

PhotoStep::PhotoStep(PhotoStepSetup setup) : setup_(setup), files_(setup_.Hook) {}

bool PhotoStep::Taken(const std::string& path) const {
  // A real run leaves the test to publishing, which never replaces and moves on to the
  // next name: the same names result, without a look-up ahead of each photo.
  return setup_.DryRun && (planned_.count(path) != 0 || NameTakenOnDisk(path));
}

bool PhotoStep::OfThisRun(const std::string& path) const {
  return moved_.count(path) != 0 || planned_.count(path) != 0;
}

// A move across file systems that was killed after its copy was published but before the
// source was removed left the photo twice. Run again, the same move would add a copy
// under the next free name; instead it ends where the earlier one put the copy: the
// first name the rules would try that holds the photo's own bytes, the earlier names
// holding other files as always. A target of this run is taken like any file, so a
// second photo with the same bytes is a photo of its own. Returns the copy's number.
std::optional<uint64_t> PhotoStep::EarlierCopyNumber(const std::string& folder,
                                                     const std::string& base,
                                                     const std::string& extension,
                                                     const std::string& source,
                                                     const std::string& key) {
  // The names known taken: only those that held other files can hold the copy.
  for (const uint64_t number : numbers_.ForeignBelow(key)) {
    const std::string path = folder + NumberedName(base, number, extension);
    if (OfThisRun(path)) continue;
    if (!NameTakenOnDisk(path)) return std::nullopt;
    if (HoldsCopyOf(path, source)) return number;
  }
  bool onDisk = false;  // of the name looked at last: the one found
  FreeNameSearch names(
      folder, base, extension,
      [&](const std::string& path) {
        if (OfThisRun(path)) return true;
        onDisk = NameTakenOnDisk(path);
        return onDisk && !HoldsCopyOf(path, source);
      },
      numbers_.FirstUnknown(key));
  names.Next();
  const uint64_t found = names.LastNumber();
  numbers_.Passed(key, found, ForeignTest(true, folder, base, extension));
  if (!onDisk) return std::nullopt;
  return found;
}

std::function<bool(uint64_t)> PhotoStep::ForeignTest(bool move, const std::string& folder,
                                                     const std::string& base,
                                                     const std::string& extension) const {
  // Only a move looks for earlier copies among foreign files; a copy need not keep them.
  return [this, move, &folder, &base, &extension](uint64_t number) {
    return move && !OfThisRun(folder + NumberedName(base, number, extension));
  };
}

PhotoStepResult PhotoStep::SortFolders(SortJob& job, qsizetype i, const SortOptions& options,
                                       const TIOParamsVals& params) {
  PhotoStepResult result;
  result.Type = params.Type;
  result.DateFrom = HasUsableDate(params) ? params.DateFrom : DateSource::kNone;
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

  const std::string base =
      NewNameBase(options, params, PathToNative(job.PhotoNames.at(i)), keepFileName);
  const std::string source = PathToNative(photoPath);
  const std::string extension = ExtensionOf(source);

  if (setup_.SkipDuplicates) {
    if (const std::optional<std::string> held = duplicates_.Find(folder, base, extension, source)) {
      result.TargetPath = PathFromNative(*held);
      result.Status = PhotoStatus::Duplicate;
      return result;
    }
  }

  const std::vector<Sidecar> sidecars =
      options.Types != kJpegOnly ? sidecars_.Of(source) : std::vector<Sidecar>();
  const std::string key = NameNumbers::KeyOf(folder, base, extension);
  const bool move = !job.CopyFiles;
  const JournalOp op = move ? JournalOp::Move : JournalOp::Copy;
  const FileStamp stamp =
      setup_.Journal && !setup_.DryRun ? StampOf(source).value_or(FileStamp{}) : FileStamp{};
  // Each name is written down before it is tried, and the one taken once it holds the
  // photo, so that a run killed at any moment leaves a journal covering what it published.
  const auto intent = [&](const std::string& name) {
    if (setup_.Journal) setup_.Journal->Intent(op, source, folder + name, stamp);
  };
  const auto published = [&](const std::string& name) {
    if (setup_.Journal) setup_.Journal->Done(op, source, folder + name, stamp);
    if (setup_.SkipDuplicates) duplicates_.Published(folder, name);
  };

  if (move && !setup_.DryRun && sidecars.empty() && numbers_.ForeignBelow(key).empty()) {
    // Most moves find their first name free, and an earlier copy can only be under a
    // taken name: the move is tried there first, and a name found taken (or a folder
    // still missing) leads to the full way below. A photo with sidecars needs their
    // names free too, which only the full way looks at.
    sweep_.Once(folder);
    const uint64_t number = numbers_.FirstUnknown(key);
    std::string name = NumberedName(base, number, extension);
    const FileOpResult done = files_.Move(source, folder, [&] {
      if (!name.empty()) intent(name);
      return std::exchange(name, std::string());
    });
    if (done.Ok()) {
      published(done.Name);
      moved_.insert(folder + done.Name);
      numbers_.Used(key, number, ForeignTest(move, folder, base, extension));
      result.TargetPath = PathFromNative(folder + done.Name);
      result.Status = PhotoStatus::Moved;
      return result;
    }
    if (done.Error != EEXIST && done.Error != ENOENT && done.Error != ENOTDIR) {
      result.TargetPath = PathFromNative(folder + NumberedName(base, number, extension));
      return Failed(result, DescribeFailure(done));
    }
  }
  if (move) {
    if (const std::optional<uint64_t> copy =
            EarlierCopyNumber(folder, base, extension, source, key)) {
      const std::string copyName = NumberedName(base, *copy, extension);
      const std::string target = folder + copyName;
      result.TargetPath = PathFromNative(target);
      if (setup_.DryRun) {
        planned_.insert(target);
        numbers_.Used(key, *copy, ForeignTest(move, folder, base, extension));
        result.Status = PhotoStatus::Planned;
        return result;
      }
      intent(copyName);
      const FileOpResult done = files_.FinishMove(source, target);
      if (!done.Ok()) return Failed(result, DescribeFailure(done));
      published(copyName);
      moved_.insert(target);
      numbers_.Used(key, *copy, ForeignTest(move, folder, base, extension));
      result.Status = PhotoStatus::Moved;
      return WithSidecars(result, sidecars, folder, copyName, false);
    }
  }

  // In a dry run, a sidecar name planned for another sidecar is taken.
  const SidecarPlanned planned = [this](const std::string& target, const Sidecar& sidecar) {
    const auto found = planned_sidecars_.find(target);
    return found != planned_sidecars_.end() && found->second != sidecar.source;
  };
  // A name whose sidecar names are taken is passed over, so that a photo and its sidecars
  // keep one name.
  FreeNameSearch names(
      folder, base, extension,
      [&](const std::string& path) {
        return Taken(path) || (!sidecars.empty() && SidecarTargetTaken(sidecars, path, planned));
      },
      numbers_.FirstUnknown(key));
  const std::string first = names.Next();
  const uint64_t firstFound = names.LastNumber();
  result.TargetPath = PathFromNative(folder + first);
  if (setup_.DryRun) {
    planned_.insert(folder + first);
    numbers_.Used(key, firstFound, ForeignTest(move, folder, base, extension));
    for (const Sidecar& sidecar : sidecars) {
      planned_sidecars_.emplace(folder + SidecarTargetName(sidecar, first), sidecar.source);
    }
    result.Status = PhotoStatus::Planned;
    return result;
  }

  // A copy killed in an earlier run left its temporary file here; clear such leftovers
  // once per folder and run.
  sweep_.Once(folder);

  // The name found first, then the following ones for as long as publishing finds them
  // taken.
  std::string offered;
  const NextFreeName next = [&] {
    std::string name = offered.empty() ? names.Next() : std::exchange(offered, {});
    intent(name);
    return name;
  };
  const auto transfer = [&] {
    offered = first;
    return move ? files_.Move(source, folder, next) : files_.Copy(source, folder, next);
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
  published(done.Name);
  result.TargetPath = PathFromNative(folder + done.Name);
  if (move) moved_.insert(folder + done.Name);
  // Publishing found every name before the one it took taken.
  numbers_.Used(key, done.Name == first ? firstFound : names.LastNumber(),
                ForeignTest(move, folder, base, extension));
  result.Status = move ? PhotoStatus::Moved : PhotoStatus::Copied;
  return WithSidecars(result, sidecars, folder, done.Name, job.CopyFiles);
}

}  // namespace kestrova
