/*
 * Supplies the folder pattern SortOptions starts with; its months stay digits because MonthInWords
 * is false.
 */
#include "engine/naming/sort_patterns.h"

#include "platform/folder_separator.h"

namespace kestrova {

FolderPattern DefaultFolderPattern() {
  return {{FolderPart::Year, kFolderSeparator, FolderPart::Month, kFolderSeparator, FolderPart::Day,
           kFolderSeparator},
          false};
}

}  // namespace kestrova
