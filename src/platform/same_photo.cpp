#include "platform/same_photo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/folder_separator.h"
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

}  // namespace

bool HoldsCopyOf(const std::string& candidate, const std::string& source) {
  const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  const UniqueFd a(::open(candidate.c_str(), flags));
  const UniqueFd b(::open(source.c_str(), flags));
  struct stat infoA {};
  struct stat infoB {};
  if (!a || !b || ::fstat(a.Get(), &infoA) != 0 || ::fstat(b.Get(), &infoB) != 0) return false;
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
    if (!ReadFully(a.Get(), bufferA.data(), size) || !ReadFully(b.Get(), bufferB.data(), size) ||
        std::memcmp(bufferA.data(), bufferB.data(), size) != 0) {
      return false;
    }
    left -= static_cast<off_t>(size);
  }
  return true;
}

}  // namespace kestrova
