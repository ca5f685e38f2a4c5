#include "engine/run/duplicate_finder.h"

#include <dirent.h>

#include <memory>

#include "engine/naming/target_name_rule.h"
#include "platform/same_photo.h"

namespace kestrova {

std::string UnnumberedName(const std::string& name) {
  const std::string extension = ExtensionOf(name);
  const std::string stem = name.substr(0, name.size() - extension.size());
  if (stem.size() < 4 || stem.back() != ')') return name;
  const size_t open = stem.rfind(" (");
  if (open == std::string::npos || open + 3 > stem.size() - 1) return name;
  for (size_t i = open + 2; i + 1 < stem.size(); ++i) {
    if (stem[i] < '0' || stem[i] > '9') return name;
  }
  return stem.substr(0, open) + extension;
}

// Under its own name too: a photo named "IMG (2).JPG" has that as its target name.
void DuplicateFinder::Add(NamesByTarget& names, const std::string& name) {
  names[name].push_back(name);
  if (std::string unnumbered = UnnumberedName(name); unnumbered != name) {
    names[unnumbered].push_back(name);
  }
}

DuplicateFinder::NamesByTarget& DuplicateFinder::Listed(const std::string& folder) {
  const auto [found, added] = folders_.try_emplace(folder);
  if (!added) return found->second;
  // A folder that cannot be listed holds nothing to compare with.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) return found->second;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    Add(found->second, name);
  }
  return found->second;
}

std::optional<std::string> DuplicateFinder::Find(const std::string& folder, const std::string& base,
                                                 const std::string& extension,
                                                 const std::string& source) {
  const NamesByTarget& names = Listed(folder);
  const auto candidates = names.find(base + extension);
  if (candidates == names.end()) return std::nullopt;
  for (const std::string& name : candidates->second) {
    if (HoldsCopyOf(folder + name, source)) return folder + name;
  }
  return std::nullopt;
}

void DuplicateFinder::Published(const std::string& folder, const std::string& name) {
  if (const auto listed = folders_.find(folder); listed != folders_.end()) {
    Add(listed->second, name);
  }
}

}  // namespace kestrova
