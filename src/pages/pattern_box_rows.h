#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

#include "engine/naming/sort_patterns.h"

namespace kestrova {

// Page 2's rows of boxes by the item index each box shows: -1 no item, 0 the empty item,
// then the words and separators of option_words.h in their order.
using FolderRow = std::array<int, 11>;  // part, separator, part, ..., part
using NameRow = std::array<int, 9>;     // leading separator, part, separator, ..., trailing

// The item of the blank among the name row's inner separators.
inline constexpr int kSpaceItem = 1;

// Page 2's folder row at start-up: Year, "/", Month, "/", Day, "/".
inline constexpr FolderRow kInitialFolderRow = {1, 1, 2, 1, 3, 1, -1, -1, -1, -1, -1};

// The twelve folder presets as rows, -1 for a box a preset leaves empty. None sets a
// separator after its last part; the text of each is its row closed by the folder
// separator.
inline constexpr std::array<FolderRow, 12> kFolderPresetRows{{
    {1, 1, 1, 2, 2, 1, 1, 2, 2, 2, 3},            // Year/Year-Month/Year-Month-Day/
    {1, 2, 2, 1, 1, 2, 2, 2, 3, -1, -1},          // Year-Month/Year-Month-Day/
    {1, 1, 1, 2, 2, -1, -1, -1, -1, -1, -1},      // Year/Year-Month/
    {1, 1, 2, 1, 3, -1, -1, -1, -1, -1, -1},      // Year/Month/Day/
    {1, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1},    // Year/Month/
    {2, 1, 3, -1, -1, -1, -1, -1, -1, -1, -1},    // Month/Day/
    {1, 2, 2, 2, 3, -1, -1, -1, -1, -1, -1},      // Year-Month-Day/
    {1, 2, 2, -1, -1, -1, -1, -1, -1, -1, -1},    // Year-Month/
    {2, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1},    // Month-Day/
    {1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // Year/
    {2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // Month/
    {3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // Day/
}};

// The thirteen name presets: each text is its row spelled out, "CustomText" standing for
// the part "Text".
struct NamePreset {
  const char* Text;
  NameRow Row;
};
inline constexpr std::array<NamePreset, 13> kNamePresetRows{{
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "FileName(Date)"),
     {-1, 1, 4, 3, 5, -1, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "(Date)FileName"),
     {3, 3, 5, 1, -1, -1, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "CustomText_FileName_Date"),
     {-1, 2, 3, 1, 3, 3, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "Date_FileName_CustomText"),
     {-1, 3, 3, 1, 3, 2, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "CustomText Date_Time"),
     {-1, 2, 1, 3, 3, 4, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "Date_Time CustomText"),
     {-1, 3, 3, 4, 1, 2, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "FileName Date_Time"),
     {-1, 1, 1, 3, 3, 4, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "Date_Time FileName"),
     {-1, 3, 3, 4, 1, 1, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "Camera FileName"),
     {-1, 5, 1, 1, -1, -1, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "FileName(Camera)"),
     {-1, 1, 4, 5, 5, -1, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "Resolution FileName"),
     {-1, 6, 1, 1, -1, -1, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "FileName Resolution"),
     {-1, 1, 1, 6, -1, -1, -1, -1, -1}},
    {QT_TRANSLATE_NOOP("kestrova::OptionWords", "Camera FileName(Resolution)"),
     {-1, 5, 1, 1, 4, 6, 5, -1, -1}},
}};

// The patterns the rows stand for: each box's item in row order, empty boxes left out.
FolderPattern FolderPatternOf(const FolderRow& row, bool monthInWords);
NamePattern NamePatternOf(const NameRow& row, const QString& customText);

}  // namespace kestrova
