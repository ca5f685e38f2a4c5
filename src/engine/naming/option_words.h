#pragma once

#include <QtGlobal>
#include <array>

#include "platform/folder_separator.h"

namespace kestrova {

// The words of the sorting options, defined once, in the order of the parts they name
// (sort_patterns.h). Page 2 lists them in this order and shows them translated in the
// context "kestrova::OptionWords"; the command line's patterns spell them as written here.

// Folder parts.
inline constexpr std::array<const char*, 6> kFolderPartWords = {
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Year"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Month"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Day"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Season"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Country"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "City")};

// Folder separators. Page 2 shows the blank as its word (kSpaceWord).
inline constexpr std::array<char, 4> kFolderSeparatorItems = {kFolderSeparator, '-', '_', ' '};

// Name parts.
inline constexpr std::array<const char*, 7> kNamePartWords = {
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "FileName"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Text"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Date"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Time"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Camera"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Resolution"),
    QT_TRANSLATE_NOOP("kestrova::OptionWords", "Place")};
// How the presets, and so the command line, may also write the part "Text".
inline constexpr const char* kCustomTextWord = "CustomText";

// Name separators between two parts. Page 2 shows the blank as its word.
inline constexpr std::array<char, 5> kInnerSeparatorItems = {' ', '-', '_', '(', ')'};
inline constexpr const char* kSpaceWord = QT_TRANSLATE_NOOP("kestrova::OptionWords", "Space");
// The separators before the first part and after the last: the same without the blank.
inline constexpr std::array<char, 4> kOuterSeparatorItems = {'-', '_', '(', ')'};

// The language of place names (engine/naming/place_index): a translation names its own
// language here as libgeonames' catalogs do ("de", "pt_BR"), so that places follow the
// program's texts.
inline constexpr const char* kPlaceLanguageWord = QT_TRANSLATE_NOOP("kestrova::OptionWords", "en");

}  // namespace kestrova
