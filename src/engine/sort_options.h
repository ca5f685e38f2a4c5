#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace kestrova {

// A snapshot of every control that the folder and name rules read, taken on the main
// thread when a run starts; the worker never touches a widget. Box values are item
// indexes: -1 no selection, 0 the empty item, then the items in list order.
struct SortOptions {
  // Page 2, folder structure: ComboBox2..ComboBox12 (part, separator, ..., part).
  // Part boxes: 1 Year, 2 Month, 3 Day, 4 Season. Separator boxes: 1 "/", 2 "-", 3 "_".
  std::array<int, 11> FolderBoxes{1, 1, 2, 1, 3, 1, -1, -1, -1, -1, -1};
  bool MonthInWords = false;  // page 2 CheckBox1, "Write month in words"

  // Page 2, renaming: CheckBox2, Edit3, ComboBox14..ComboBox22.
  // Part boxes: 1 FileName, 2 Text, 3 Date, 4 Time, 5 Camera, 6 Resolution.
  // Inner separators: 1 " ", 2 "-", 3 "_", 4 "(", 5 ")". Leading and trailing: 1 "-",
  // 2 "_", 3 "(", 4 ")".
  bool RenameImages = false;
  QString CustomText;
  std::array<int, 9> NameBoxes{-1, -1, -1, -1, -1, -1, -1, -1, -1};

  // Page 1: CheckBox2 "Keep folder structure" and the grid's "Path" column from row 1
  // downward (empty rows included, as the grid shows them).
  bool KeepFolderStructure = false;
  QStringList GridPaths;
};

}  // namespace kestrova
