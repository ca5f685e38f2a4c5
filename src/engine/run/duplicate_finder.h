#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrova {

// Finds a photo that a target folder holds already: a file under the photo's target
// name or a numbered form of it (" (2)", " (3)", ...) with the very same bytes. Sizes are
// compared first, the bytes read only on equal size. Each folder is listed once per run;
// files the run publishes there are told with Published.
class DuplicateFinder {
 public:
  // The full path of the first such file in `folder` (ending with a separator) that holds
  // the bytes of `source`; none when there is none.
  std::optional<std::string> Find(const std::string& folder, const std::string& base,
                                  const std::string& extension, const std::string& source);

  // `name` was published in `folder` after it was listed.
  void Published(const std::string& folder, const std::string& name);

 private:
  // A folder's file names by their own name and the one they are a numbered form of.
  using NamesByTarget = std::unordered_map<std::string, std::vector<std::string>>;
  NamesByTarget& Listed(const std::string& folder);
  static void Add(NamesByTarget& names, const std::string& name);

  std::unordered_map<std::string, NamesByTarget> folders_;
};

// The name that `name` is a numbered form of: "IMG (12).JPG" gives "IMG.JPG"; a name of
// no such form is its own.
std::string UnnumberedName(const std::string& name);

}  // namespace kestrova
