#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/naming/sort_options.h"
#include "engine/readers/photo_facts.h"

namespace kestrova {

// Answers whether a full path (bytes) is taken. The disk's own test counts anything but a
// folder; a dry run adds the names planned for earlier photos.
using NameTakenTest = std::function<bool(const std::string& path)>;

// The end of the path's file name from its last "." on, letter case kept; empty if none.
std::string ExtensionOf(std::string_view photoPath);

// The name that `name` is a numbered form of: "IMG (12).JPG" gives "IMG.JPG"; a name of
// no such form is its own.
std::string UnnumberedName(const std::string& name);

// The file name without its extension (everything before the last "."): a.b.jpg gives a.b.
std::string NameWithoutExtension(std::string_view photoName);

// The photo's new file name without extension: its own name when `keepFileName`,
// otherwise the pieces of the options' name pattern, or again its own name when they
// hold no letter or digit. Bytes; the camera part is the model up to its first zero byte.
// A "/" or control character of the camera model or the custom text is made "_", and a
// name too long for the file system is shortened (see FittedBase), so that the name never
// fails the photo nor leaves the target folder.
std::string NewNameBase(const SortOptions& options, const PhotoFacts& facts,
                        std::string_view photoName, bool keepFileName);

// The file name with number `number`: base + extension for 1, base + " (N)" + extension
// after it.
std::string NumberedName(const std::string& base, uint64_t number, const std::string& extension);

// Offers the names free in one folder, in order from number `firstNumber` (see
// NumberedName) on, without end. A name the test finds taken is skipped; Next() after a
// name turned out taken later continues with the following number. Without a test, no
// name is known taken ahead.
class FreeNameSearch {
 public:
  FreeNameSearch(std::string folder, std::string base, std::string extension, NameTakenTest taken,
                 uint64_t firstNumber = 1);

  // The next free file name, without folder.
  std::string Next();
  // The number of the name Next() gave last.
  uint64_t LastNumber() const { return number_ - 1; }

 private:
  std::string folder_;
  std::string base_;
  std::string extension_;
  NameTakenTest taken_;
  uint64_t number_ = 1;
};

}  // namespace kestrova
