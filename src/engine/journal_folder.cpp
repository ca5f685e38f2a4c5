#include "engine/journal_folder.h"

#include <dirent.h>
#include <fcntl.h>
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

std::optional<std::string> ReadWhole(const std::string& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return std::nullopt;
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

std::vector<StoredJournal> ReadJournalFolder(const std::string& folder, std::string& error) {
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
    const std::optional<std::string> text = ReadWhole(path);
    if (!text) continue;
    if (std::optional<JournalContents> contents = ReadJournal(*text)) {
      runs.push_back({name.substr(0, name.size() - std::strlen(kJournalExtension)), path,
                      std::move(*contents)});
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
