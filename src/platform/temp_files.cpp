#include "platform/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>

#include "platform/unique_fd.h"

namespace kestrova {
namespace {

constexpr std::string_view kPrefix = ".kestrova-";
constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kHexDigits = 16;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// The temporary file `name` of the folder `dirFd`, locked, when no process holds it;
// else none.
UniqueFd OpenAbandonedTemp(int dirFd, const char* name) {
  UniqueFd temp(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // A lock taken means no process holds the file: its writer is gone (or has only just
  // created it, and will see the name gone and take another).
  if (!temp || ::flock(temp.Get(), LOCK_EX | LOCK_NB) != 0) return {};
  struct stat opened {};
  struct stat named {};
  if (::fstat(temp.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
      ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_ino != opened.st_ino ||
      named.st_dev != opened.st_dev) {
    return {};
  }
  return temp;
}

}  // namespace

std::string NewTempName() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char text[40];
  std::snprintf(text, sizeof text, ".kestrova-%016llx.tmp",
                static_cast<unsigned long long>(random()));
  return text;
}

bool IsTempName(std::string_view name) {
  if (name.size() != kPrefix.size() + kHexDigits + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  for (const char c : name.substr(kPrefix.size(), kHexDigits)) {
    if (!IsHexDigit(c)) return false;
  }
  return true;
}

bool ClaimTemp(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK && errno != EINTR;
  // A sweep that held the lock just before has removed the name: the file is no one's.
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

bool IsAbandonedTemp(int dirFd, const char* name) {
  return IsTempName(name) && OpenAbandonedTemp(dirFd, name);
}

int RemoveAbandonedTemps(const std::string& folder) {
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return 0;
  const int dirFd = ::dirfd(dir.get());
  int removed = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!IsTempName(entry->d_name)) continue;
    // Removed while its lock is held, so that no writer claims it in the meantime.
    const UniqueFd temp = OpenAbandonedTemp(dirFd, entry->d_name);
    if (temp && ::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
  }
  return removed;
}

}  // namespace kestrova
