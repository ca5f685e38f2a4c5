#include "engine/journal/journal_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/folder_separator.h"
#include "platform/unique_fd.h"

namespace kestrova {
namespace {

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct JournalText {
  std::string Text;
  bool InUse = false;
};

// Whether the last whole line of the journal open as `fd` ends its run or an undo.
bool EndsWithAnEnd(int fd, off_t size) {
  char tail[512];
  const off_t from = std::max<off_t>(0, size - static_cast<off_t>(sizeof tail));
  const ssize_t n = ::pread(fd, tail, static_cast<size_t>(size - from), from);
  if (n <= 0) return false;
  const std::string_view text(tail, static_cast<size_t>(n));
  const size_t last = text.rfind('\n');
  if (last == std::string_view::npos) return false;
  const size_t start = text.rfind('\n', last == 0 ? std::string_view::npos : last - 1);
  const std::string_view line = start == std::string_view::npos
                                    ? text.substr(0, last)
                                    : text.substr(start + 1, last - start - 1);
  return line.starts_with("end\t") || line.starts_with("undo-ended\t");
}

std::optional<JournalText> ReadWhole(const std::string& path, JournalsWanted wanted) {
  // A FIFO or device under a journal's name must not hang the listing, nor a link lead it
  // to another file.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!fd || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (wanted == JournalsWanted::NotEnded && EndsWithAnEnd(fd.Get(), info.st_size)) {
    return std::nullopt;
  }
  JournalText file;
  // A live run or undo holds its journal locked; the test lets go at once, so that an undo
  // starting now finds it free.
  if (::flock(fd.Get(), LOCK_SH | LOCK_NB) == 0) {
    ::flock(fd.Get(), LOCK_UN);
  } else {
    file.InUse = errno == EWOULDBLOCK;
  }
  std::string& text = file.Text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return file;
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

std::vector<StoredJournal> ReadJournalFolder(const std::string& folder, std::string& error,
                                             JournalsWanted wanted) {
  std::vector<StoredJournal> runs;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) {
    if (errno != ENOENT) error = std::strerror(errno);
    return runs;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name.front() == '.' || !EndsWith(name, kJournalExtension)) continue;
    std::string path = folder;
    path += kFolderSeparator;
    path += name;
    const std::optional<JournalText> file = ReadWhole(path, wanted);
    if (!file) continue;
    if (std::optional<JournalContents> contents = ReadJournal(file->Text)) {
      runs.push_back({name.substr(0, name.size() - std::strlen(kJournalExtension)), path,
                      std::move(*contents), file->InUse});
    }
  }
  std::sort(runs.begin(), runs.end(),
            [](const StoredJournal& a, const StoredJournal& b) { return a.Name < b.Name; });
  return runs;
}

std::optional<StoredJournal> FindRun(const std::vector<StoredJournal>& runs,
                                     const std::string& name) {
  if (name.empty()) {
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
      if (!run->Contents.Undone) return *run;
    }
    return std::nullopt;
  }
  const std::string wanted = EndsWith(name, kJournalExtension)
                                 ? name.substr(0, name.size() - std::strlen(kJournalExtension))
                                 : name;
  // Only names listed from the folder match: a path never reaches another file.
  for (const StoredJournal& run : runs) {
    if (run.Name == wanted) return run;
  }
  return std::nullopt;
}

}  // namespace kestrova
