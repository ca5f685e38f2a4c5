#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace kestrova {

// What a run has learnt of the numbered names (see NumberedName) of one file name in one
// target folder, so that the k-th photo of a name does not try " (2)" ... " (k)" again:
// every number below FirstUnknown is taken, by a file of this run or by one that was
// there before. Nothing in a run removes a file from a target folder, so what was found
// taken stays taken; a name taken by someone else meanwhile is still caught by
// publishing, which never replaces.
//
// A name is remembered only once a search had to pass a taken name: a run of distinct
// names keeps nothing here.
class NameNumbers {
 public:
  // Names the file name `base` + `extension` in `folder` (a folder path ending in "/").
  static std::string KeyOf(const std::string& folder, const std::string& base,
                           const std::string& extension);

  // The number to start a search at.
  uint64_t FirstUnknown(const std::string& key) const;

  // A search from FirstUnknown found the numbers before `used` taken, and `used` now
  // holds a photo of this run.
  void Used(const std::string& key, uint64_t used);

 private:
  std::unordered_map<std::string, uint64_t> firstUnknown_;
};

}  // namespace kestrova
