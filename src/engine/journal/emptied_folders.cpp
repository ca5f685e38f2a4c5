#include "engine/journal/emptied_folders.h"

#include <dirent.h>

#include <memory>

#include "platform/folder_separator.h"
#include "platform/temp_files.h"

namespace kestrova {

void EmptiedFolders::Note(const UndoStep& step) {
  if (step.Outcome == UndoOutcome::Removed || step.Outcome == UndoOutcome::MovedBack) {
    gone_.insert(step.Path);
  }
  if (step.Outcome == UndoOutcome::MovedBack) arriving_.push_back(step.Other);
}

bool EmptiedFolders::WouldRemove(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == kFolderSeparator) path.pop_back();
  const std::string inside = path + kFolderSeparator;
  for (const std::string& arriving : arriving_) {
    if (arriving.starts_with(inside)) return false;
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), &::closedir);
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || gone_.contains(inside + name) ||
        IsAbandonedTemp(::dirfd(dir.get()), entry->d_name)) {
      continue;
    }
    return false;
  }
  gone_.insert(path);
  return true;
}

}  // namespace kestrova
