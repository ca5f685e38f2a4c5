#include "engine/name_numbers.h"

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
  const auto found = known_.find(key);
  return found == known_.end() ? 1 : found->second.FirstUnknown;
}

const std::vector<uint64_t>& NameNumbers::ForeignBelow(const std::string& key) const {
  static const std::vector<uint64_t> kNone;
  const auto found = known_.find(key);
  return found == known_.end() ? kNone : found->second.Foreign;
}

void NameNumbers::Passed(const std::string& key, uint64_t free,
                         const std::function<bool(uint64_t)>& foreign) {
  const uint64_t from = FirstUnknown(key);
  if (free <= from) return;
  Known& known = known_[key];
  for (uint64_t number = from; number < free; ++number) {
    if (foreign(number)) known.Foreign.push_back(number);
  }
  known.FirstUnknown = free;
}

void NameNumbers::Used(const std::string& key, uint64_t used,
                       const std::function<bool(uint64_t)>& foreign) {
  // A foreign file below FirstUnknown that turned out to be this photo's earlier copy is
  // now the photo's own; the run's own targets are told apart from foreign ones anyway.
  if (used < FirstUnknown(key)) return;
  Passed(key, used, foreign);
  if (used == 1 && known_.count(key) == 0) return;
  known_[key].FirstUnknown = used + 1;
}

}  // namespace kestrova
