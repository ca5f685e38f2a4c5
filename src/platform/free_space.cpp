#include "platform/free_space.h"

#include <sys/statvfs.h>

#include <filesystem>

#include "platform/path_codec.h"

namespace kestrova {

double FreeBytesFor(const QString& path) {
  if (path.isEmpty()) return -1;
  std::filesystem::path folder(PathToNative(path));
  if (folder.is_relative()) return -1;
  std::error_code ec;
  while (!std::filesystem::is_directory(folder, ec)) {
    if (!folder.has_relative_path()) return -1;
    folder = folder.parent_path();
  }
  struct statvfs info {};
  if (statvfs(folder.c_str(), &info) != 0) return -1;
  return static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize);
}

}  // namespace kestrova
