#include "pages/pattern_box_rows.h"

#include "engine/naming/option_words.h"

namespace kestrova {
namespace {

// The item at a box's index among `items`, which the box lists after its empty item.
template <typename Item, size_t N>
const Item* ItemAt(const std::array<Item, N>& items, int index) {
  if (index < 1 || index > static_cast<int>(N)) return nullptr;
  return &items[static_cast<size_t>(index - 1)];
}

}  // namespace

FolderPattern FolderPatternOf(const FolderRow& row, bool monthInWords) {
  FolderPattern pattern{{}, monthInWords};
  for (size_t position = 0; position < row.size(); ++position) {
    if (position % 2 == 1) {
      if (const char* separator = ItemAt(kFolderSeparatorItems, row[position])) {
        pattern.Pieces.emplace_back(*separator);
      }
    } else if (ItemAt(kFolderPartWords, row[position])) {
      pattern.Pieces.emplace_back(static_cast<FolderPart>(row[position] - 1));
    }
  }
  return pattern;
}

NamePattern NamePatternOf(const NameRow& row, const QString& customText) {
  NamePattern pattern{{}, customText};
  for (size_t position = 0; position < row.size(); ++position) {
    const int index = row[position];
    if (position == 0 || position + 1 == row.size()) {
      if (const char* separator = ItemAt(kOuterSeparatorItems, index)) {
        pattern.Pieces.emplace_back(*separator);
      }
    } else if (position % 2 == 0) {
      if (const char* separator = ItemAt(kInnerSeparatorItems, index)) {
        pattern.Pieces.emplace_back(*separator);
      }
    } else if (ItemAt(kNamePartWords, index)) {
      pattern.Pieces.emplace_back(static_cast<NamePart>(index - 1));
    }
  }
  return pattern;
}

}  // namespace kestrova
