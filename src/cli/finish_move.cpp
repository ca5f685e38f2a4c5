#include "cli/finish_move.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file_operations.h"
#include "platform/folder_separator.h"
#include "platform/path_codec.h"
#include "platform/unique_fd.h"

namespace kestrova {
namespace {

bool ReadFully(int fd, char* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The folder part and the name of a path, without the separator between.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const size_t slash = path.rfind(kFolderSeparator);
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string(1, kFolderSeparator) : path.substr(0, slash),
          path.substr(slash + 1)};
}

// Whether two paths name one entry of one folder, e.g. through a linked folder.
bool SameEntry(const std::string& first, const std::string& second) {
  const auto [folderA, nameA] = SplitPath(first);
  const auto [folderB, nameB] = SplitPath(second);
  struct stat a {};
  struct stat b {};
  return nameA == nameB && ::stat(folderA.c_str(), &a) == 0 && ::stat(folderB.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `candidate` holds the photo at `source` as a file of its own: the same bytes,
// or the same file under a second name (a link left by an interrupted move). The photo's
// own entry, reached by another path, is not a copy of it.
bool HoldsCopyOf(const std::string& candidate, const std::string& source) {
  const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  const UniqueFd a(::open(candidate.c_str(), flags));
  const UniqueFd b(::open(source.c_str(), flags));
  struct stat infoA {};
  struct stat infoB {};
  if (!a || !b || ::fstat(a.get(), &infoA) != 0 || ::fstat(b.get(), &infoB) != 0) return false;
  if (!S_ISREG(infoA.st_mode) || !S_ISREG(infoB.st_mode)) return false;
  if (infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino) {
    return !SameEntry(candidate, source);
  }
  if (infoA.st_size != infoB.st_size) return false;
  constexpr size_t kChunk = size_t{64} * 1024;
  std::array<char, kChunk> bufferA{};
  std::array<char, kChunk> bufferB{};
  for (off_t left = infoA.st_size; left > 0;) {
    const size_t size = left < static_cast<off_t>(kChunk) ? static_cast<size_t>(left) : kChunk;
    if (!ReadFully(a.get(), bufferA.data(), size) || !ReadFully(b.get(), bufferB.data(), size) ||
        std::memcmp(bufferA.data(), bufferB.data(), size) != 0) {
      return false;
    }
    left -= static_cast<off_t>(size);
  }
  return true;
}

// One step on the disk, passed by the hook as the file operations pass theirs: 0 or errno.
template <typename Call>
int Do(FileOpHook* hook, FileOp op, Call&& call) {
  if (hook != nullptr) {
    if (const int injected = hook->Before(op)) return injected;
  }
  const int error = call() < 0 ? errno : 0;
  if (hook != nullptr) hook->After(op, error);
  return error;
}

int Flush(FileOpHook* hook, const std::string& path, int flags) {
  return Do(hook, FileOp::Flush, [&] {
    const UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC));
    return fd ? ::fsync(fd.get()) : -1;
  });
}

}  // namespace

std::optional<PhotoStepResult> EarlierMoveOf(const SortJob& job, qsizetype i,
                                             const SortOptions& options,
                                             const TIOParamsVals& params,
                                             const std::unordered_set<std::string>& thisRun) {
  const std::string source = PathToNative(job.PhotoPaths.at(i));
  SortJob probe;
  probe.PhotoPaths = {job.PhotoPaths.at(i)};
  probe.PhotoNames = {job.PhotoNames.at(i)};
  probe.DestinationFolder = job.DestinationFolder;
  PhotoStepSetup setup;
  setup.DryRun = true;
  setup.NameTaken = [&source, &thisRun](const std::string& path) {
    return thisRun.count(path) != 0 || (NameTakenOnDisk(path) && !HoldsCopyOf(path, source));
  };
  PhotoStep step(std::move(setup));
  PhotoStepResult planned = step.SortFolders(probe, 0, options, params);
  if (planned.Status != PhotoStatus::Planned ||
      !NameTakenOnDisk(PathToNative(planned.TargetPath))) {
    return std::nullopt;
  }
  return planned;
}

PhotoStepResult FinishMove(const QString& source, PhotoStepResult planned, FileOpHook* hook) {
  const std::string target = PathToNative(planned.TargetPath);
  const std::string folder = target.substr(0, target.rfind(kFolderSeparator) + 1);
  FileOp step = FileOp::Flush;
  int error = Flush(hook, target, O_RDONLY);
  if (error == 0) error = Flush(hook, folder, O_RDONLY | O_DIRECTORY);
  if (error == 0) {
    step = FileOp::Unlink;
    error = Do(hook, step, [&] { return ::unlink(PathToNative(source).c_str()); });
  }
  if (error != 0) {
    planned.Status = PhotoStatus::Failed;
    planned.Reason = DescribeFailure({{}, step, error});
    return planned;
  }
  planned.Status = PhotoStatus::Moved;
  return planned;
}

}  // namespace kestrova
