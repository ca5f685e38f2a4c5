#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace kestrova {

// What the program looks for: the photos, by their usual extensions.
inline constexpr char kPhotoSearchMask[] = "*.jpg; *.jpeg; *.jpe";

// The scanner's search masks: wildcards ("*" any run, "?" one character) separated by
// ";", blanks around each mask ignored, matched without regard to letter case as the
// Windows wildcard search does.
class SearchMasks {
 public:
  static SearchMasks Parse(const QString& searchMask);

  // Index of the first mask that matches the file name, or -1.
  int FirstMatch(QStringView name) const;
  int Count() const { return static_cast<int>(masks_.size()); }

 private:
  std::vector<QString> masks_;  // case-folded
};

}  // namespace kestrova
