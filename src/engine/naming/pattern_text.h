#pragma once

#include <QString>

#include "engine/naming/sort_patterns.h"

namespace kestrova {

// The folder and name patterns written as page 2's preview fields show them
// ("Year/Month/Day/", "Camera FileName(Resolution)"), turned into patterns and back. The
// command line takes patterns this way.
template <typename Pattern>
struct PatternParse {
  Pattern Parsed;
  QString Error;  // why page 2 could not show the text; empty if it can

  bool Ok() const { return Error.isEmpty(); }
};

// Parts "Year", "Month", "Day", "Season", each but the first after one separator ("/",
// "-", "_"), up to six, optionally a separator after the last (after the sixth only "/",
// which ends the folder as it would anyway and is left out). "" is no folder at all.
PatternParse<FolderPattern> ParseFolderPattern(const QString& text);

// Parts "FileName", "Text" (or "CustomText", as the presets write it), "Date", "Time",
// "Camera", "Resolution" and separators " ", "-", "_", "(", ")", in any order that page
// 2's nine boxes can hold: at most four parts, at most one separator before the first
// part, between two parts and after the last, and no space at either end of the row.
PatternParse<NamePattern> ParseNamePattern(const QString& text);

// The texts of patterns, as their preview fields show them; they parse back to the same
// pieces.
QString FolderPatternText(const FolderPattern& pattern);
QString NamePatternText(const NamePattern& pattern);

}  // namespace kestrova
