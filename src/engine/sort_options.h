#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "engine/option_words.h"
#include "platform/photo_types.h"

namespace kestrova {

// A snapshot of every control that the folder and name rules read, taken on the main
// thread when a run starts; the worker never touches a widget. Box values are item
// indexes: -1 no selection, 0 the empty item, then the items in list order, which
// option_words.h gives.
struct SortOptions {
  // Page 2, folder structure: ComboBox2..ComboBox12 (part, separator, ..., part).
  std::array<int, 11> FolderBoxes = kInitialFolderBoxes;
  bool MonthInWords = false;  // page 2 CheckBox1, "Write month in words"

  // Page 2, renaming: CheckBox2, Edit3, ComboBox14..ComboBox22 (leading separator, part,
  // separator, ..., part, trailing separator).
  bool RenameImages = false;
  QString CustomText;
  std::array<int, 9> NameBoxes{-1, -1, -1, -1, -1, -1, -1, -1, -1};

  // Page 1: CheckBox2 "Keep folder structure" and the grid's "Path" column from row 1
  // downward (empty rows included, as the grid shows them).
  bool KeepFolderStructure = false;
  QStringList GridPaths;

  // The kinds of file the sources were searched for. With more than JPEG, the sidecars of
  // each file travel with it; JPEG alone sorts exactly as it always did.
  PhotoTypes Types = kJpegOnly;
};

}  // namespace kestrova
