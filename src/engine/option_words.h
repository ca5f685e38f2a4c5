#pragma once

#include <QtGlobal>
#include <array>

#include "platform/folder_separator.h"

namespace kestrova {

// The words of the sorting options, defined once. Page 2's boxes list them in this order,
// so that a box's item index is the position here plus one (0 is the empty item, -1 no
// item); the command line's patterns spell them; the folder and name rules read the boxes
// by them. Page 2 shows them translated in the context "kestrova::OptionWords"; the rules
// and the command line use the words as written here.

using FolderBoxes = std::array<int, 11>;  // part, separator, part, ..., part
using NameBoxes = std::array<int, 9>;     // leading separator, part, separator, ..., trailing

// Folder part boxes.
inline constexpr std::array<const char*, 4> kFolderPartWords = {
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Year"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Month"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Day"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Season")};
enum FolderPartItem { kYearItem = 1, kMonthItem, kDayItem, kSeasonItem };

// Folder separator boxes.
inline constexpr std::array<char, 3> kFolderSeparatorItems = {kFolderSeparator, '-', '_'};

// Name part boxes.
inline constexpr std::array<const char*, 6> kNamePartWords = {
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "FileName"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Text"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Date"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Time"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Camera"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Resolution")};
enum NamePartItem {
  kFileNameItem = 1,
  kTextItem,
  kDateItem,
  kTimeItem,
  kCameraItem,
  kResolutionItem
};
// How the presets, and so the command line, may also write the part "Text".
inline constexpr const char* kCustomTextWord = "CustomText";

// Inner separator boxes, between two parts. Page 2 shows the blank as its word.
inline constexpr std::array<const char*, 5> kInnerSeparatorItems = {" ", "-", "_", "(", ")"};
inline constexpr const char* kSpaceWord = QT_TRANSLATE_NOOP("kestrova::OptionWords", "Space");
inline constexpr int kSpaceItem = 1;
// The leading and trailing separator boxes: the same without the blank.
inline constexpr std::array<const char*, 4> kOuterSeparatorItems = {"-", "_", "(", ")"};

// Page 2's folder row at start-up: Year, "/", Month, "/", Day, "/".
inline constexpr FolderBoxes kInitialFolderBoxes = {1, 1, 2, 1, 3, 1, -1, -1, -1, -1, -1};

// The twelve folder presets as rows, -1 for a box a preset leaves empty. None sets a
// separator after its last part; the text of each is its row closed by the folder
// separator (FolderPresetText).
inline constexpr std::array<FolderBoxes, 12> kFolderPresets{{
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
  const char* text;
  NameBoxes boxes;
};
inline constexpr std::array<NamePreset, 13> kNamePresets{{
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

}  // namespace kestrova
