#include "platform/resolved_folders.h"

#include <cstdlib>
#include <memory>

#include "platform/folder_separator.h"

namespace kestrova {

std::string ResolvedFolder(const std::string& folder) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr),
                                                             &std::free);
  return resolved ? std::string(resolved.get()) : folder;
}

bool FolderWithin(const std::string& inner, const std::string& outer) {
  if (outer.empty() || inner.compare(0, outer.size(), outer) != 0) return false;
  return inner.size() == outer.size() || outer.back() == kFolderSeparator ||
         inner[outer.size()] == kFolderSeparator;
}

}  // namespace kestrova
