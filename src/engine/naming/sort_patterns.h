#pragma once

#include <QString>
#include <variant>
#include <vector>

namespace kestrova {

// The date parts a folder pattern names, in the order option_words.h lists their words.
enum class FolderPart { Year, Month, Day, Season };

// The parts a name pattern names, in the order option_words.h lists their words.
enum class NamePart { FileName, Text, Date, Time, Camera, Resolution };

// One piece of a pattern: a part, or a separator character written as it stands.
using FolderPiece = std::variant<FolderPart, char>;
using NamePiece = std::variant<NamePart, char>;

// The folders a photo goes to below the destination: the pieces in order, filled from
// its date.
struct FolderPattern {
  std::vector<FolderPiece> Pieces;
  bool MonthInWords = false;

  bool operator==(const FolderPattern&) const = default;
};

// A photo's new name without extension: the pieces in order, the part Text writing the
// custom text.
struct NamePattern {
  std::vector<NamePiece> Pieces;
  QString CustomText;

  bool operator==(const NamePattern&) const = default;
};

// Year/Month/Day/: what a run sorts by when nobody chose otherwise.
FolderPattern DefaultFolderPattern();

}  // namespace kestrova
