#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/journal/run_undo.h"

namespace kestrova {

// Foretells for a dry run which folders of the run an undo would remove: those that would
// hold nothing once the files the undo takes away are gone, but leftovers of killed copies
// and folders removed before them. Told every step, then asked of the folders innermost
// first, as the undo removes them.
class EmptiedFolders {
 public:
  void Note(const UndoStep& step);
  // Whether the undo would remove `folder`; if so, it counts as gone for its parent.
  bool WouldRemove(const std::string& folder);

 private:
  std::unordered_set<std::string> gone_;  // files and folders the undo takes away
  std::vector<std::string> arriving_;     // files the undo puts back
};

}  // namespace kestrova
