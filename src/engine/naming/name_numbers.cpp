#include "engine/naming/name_numbers.h"

namespace kestrova {

std::string NameNumbers::KeyOf(const std::string& folder, const std::string& base,
                               const std::string& extension) {
  // A file name holds no zero byte, so the key reads back one way only.
  std::string key;
  key.reserve(folder.size() + base.size() + 1 + extension.size());
  key.append(folder).append(base).push_back('\0');
  key.append(extension);
  return key;
}

uint64_t NameNumbers::FirstUnknown(const std::string& key) const {
  const auto found = firstUnknown_.find(key);
  return found == firstUnknown_.end() ? 1 : found->second;
}

void NameNumbers::Used(const std::string& key, uint64_t used) {
  if (used < FirstUnknown(key)) return;
  if (used == 1 && firstUnknown_.count(key) == 0) return;
  firstUnknown_[key] = used + 1;
}

}  // namespace kestrova
