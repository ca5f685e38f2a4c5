#include "app/desktop_shortcut.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/known_folders.h"
#include "platform/folder_separator.h"
#include "platform/path_codec.h"

namespace kestrova {

bool CreateShortcut(const QString& destination) {
  const QString desktop = GetDesktopPath();
  // Without a desktop there is no place for the link (not the root folder).
  if (desktop.isEmpty() || destination.isEmpty()) return false;
  const std::string link =
      PathToNative(desktop + kFolderSeparatorText + QStringLiteral("Sorted Photos"));
  struct stat info {};
  if (lstat(link.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) return false;

  // Made under a temporary name and renamed over the old link, so the desktop never
  // lacks a working link half way.
  const std::string temporary = link + ".kestrova-" + std::to_string(getpid());
  unlink(temporary.c_str());
  if (symlink(PathToNative(destination).c_str(), temporary.c_str()) != 0) return false;
  if (std::rename(temporary.c_str(), link.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace kestrova
