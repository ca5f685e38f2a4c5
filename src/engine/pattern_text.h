#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace kestrova {

// The folder and name patterns written as page 2's preview fields show them
// ("Year/Month/Day/", "Camera FileName(Resolution)"), turned into the item indexes of
// the boxes that SortOptions carries, and back. The command line takes patterns this way.
template <size_t N>
struct PatternBoxes {
  std::array<int, N> Boxes{};  // -1 where a box has no selection
  QString Error;               // why the text cannot be set in the boxes; empty if it can

  bool Ok() const { return Error.isEmpty(); }
};

using FolderPatternBoxes = PatternBoxes<11>;
using NamePatternBoxes = PatternBoxes<9>;

// Parts "Year", "Month", "Day", "Season", each but the first after one separator ("/",
// "-", "_"), up to six, optionally a separator after the last (after the sixth only "/",
// which has no box and ends the folder as it would anyway). The row is filled from part
// box 1 on, as page 2 keeps it; "" leaves it empty.
FolderPatternBoxes ParseFolderPattern(const QString& text);

// Parts "FileName", "Text" (or "CustomText", as the presets write it), "Date", "Time",
// "Camera", "Resolution" and separators " ", "-", "_", "(", ")", in any order that the
// nine boxes can hold: at most four parts, at most one separator before the first part,
// between two parts and after the last, and no space at either end of the row. Every
// preset of page 2 gives the boxes its table sets.
NamePatternBoxes ParseNamePattern(const QString& text);

// The preview texts of the boxes: each box's item text, the inner "Space" as a blank.
QString FolderPatternText(const std::array<int, 11>& boxes);
QString NamePatternText(const std::array<int, 9>& boxes);

// A folder preset's text: its row spelled out and closed with the folder separator.
QString FolderPresetText(const std::array<int, 11>& boxes);

}  // namespace kestrova
