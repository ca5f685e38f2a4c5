#pragma once

#include <QString>
#include <algorithm>
#include <variant>
#include <vector>

namespace kestrova {

// The parts a folder pattern names, in the order option_words.h lists their words: the
// date's, and the place's (engine/naming/place_index).
enum class FolderPart { Year, Month, Day, Season, Country, City };

// The parts a name pattern names, in the order option_words.h lists their words. Place is
// the city, else the country.
enum class NamePart { FileName, Text, Date, Time, Camera, Resolution, Place };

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

// The pieces with the parts whose text `empty` says is empty taken out, as if the pattern
// did not name them: with the separator before each such part, or for a first part the
// one after it; "(" and ")" around it go both.
template <typename Piece, typename Empty>
std::vector<Piece> ClosedUp(const std::vector<Piece>& pieces, Empty empty) {
  std::vector<Piece> kept;
  kept.reserve(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    const bool part = !std::holds_alternative<char>(piece);
    if (!part || !empty(piece)) {
      kept.push_back(piece);
      continue;
    }
    const bool separatorBefore = !kept.empty() && std::holds_alternative<char>(kept.back());
    const bool separatorAfter =
        i + 1 < pieces.size() && std::holds_alternative<char>(pieces[i + 1]);
    const bool partBefore = std::any_of(
        kept.begin(), kept.end(), [](const Piece& p) { return !std::holds_alternative<char>(p); });
    if (separatorBefore && separatorAfter && std::get<char>(kept.back()) == '(' &&
        std::get<char>(pieces[i + 1]) == ')') {
      kept.pop_back();
      ++i;
    } else if (partBefore && separatorBefore) {
      kept.pop_back();
    } else if (separatorAfter) {
      ++i;
    }
  }
  return kept;
}

}  // namespace kestrova
