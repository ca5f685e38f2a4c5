#include "engine/pattern_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/option_words.h"
#include "engine/sort_options.h"
#include "support/qt_printers.h"

namespace kestrova {
namespace {

using FolderRow = std::array<int, 11>;
using NameRow = std::array<int, 9>;
constexpr int N = -1;

struct FolderCase {
  const char* text;
  FolderRow row;
};

TEST(ParseFolderPattern, SetsTheRowFromPartBoxOne) {
  const FolderCase cases[] = {
      {"Year/Month/Day/", {1, 1, 2, 1, 3, 1, N, N, N, N, N}},
      {"Year-Month/", {1, 2, 2, 1, N, N, N, N, N, N, N}},
      {"Year/Season", {1, 1, 4, N, N, N, N, N, N, N, N}},
      {"Month-Day_Season", {2, 2, 3, 3, 4, N, N, N, N, N, N}},
      {"Year-", {1, 2, N, N, N, N, N, N, N, N, N}},
      {"", {N, N, N, N, N, N, N, N, N, N, N}},
      {"Year/Year-Month/Year-Month-Day", {1, 1, 1, 2, 2, 1, 1, 2, 2, 2, 3}},
      // Page 2 shows its first preset so; the last "/" has no box and changes nothing.
      {"Year/Year-Month/Year-Month-Day/", {1, 1, 1, 2, 2, 1, 1, 2, 2, 2, 3}},
  };
  for (const FolderCase& c : cases) {
    const FolderPatternBoxes parsed = ParseFolderPattern(QString::fromUtf8(c.text));
    EXPECT_TRUE(parsed.Ok()) << c.text << ": " << parsed.Error.toStdString();
    EXPECT_EQ(parsed.Boxes, c.row) << c.text;
  }
  // The command line's default is the page's initial state, not preset 4.
  EXPECT_EQ(ParseFolderPattern(QStringLiteral("Year/Month/Day/")).Boxes, SortOptions{}.FolderBoxes);
}

TEST(ParseFolderPattern, NamesWhatTheRowCannotHold) {
  const std::pair<const char*, const char*> cases[] = {
      {"Year/Foo", "unknown part \"Foo\"; the parts are Year, Month, Day, Season"},
      {"year", "unknown part \"year\"; the parts are Year, Month, Day, Season"},
      {"Year\\Month", "unknown part \"\\\"; the parts are Year, Month, Day, Season"},
      {"Year / Month", "unknown part \" \"; the parts are Year, Month, Day, Season"},
      {"/Year", "the pattern must begin with a part, not \"/\""},
      {"Year/-Month", "two separators in a row: \"/-\""},
      {"YearMonth", "a separator must stand between \"Year\" and \"Month\""},
      {"Year/Year/Year/Year/Year/Year/Year", "more than six parts"},
      {"Year/Year/Year/Year/Year/Year-", "no separator but \"/\" can follow the sixth part"},
      {"Year/Year/Year/Year/Year/Year//", "no separator but \"/\" can follow the sixth part"},
  };
  for (const auto& [text, error] : cases) {
    const FolderPatternBoxes parsed = ParseFolderPattern(QString::fromUtf8(text));
    EXPECT_EQ(parsed.Error.toStdString(), error) << text;
    EXPECT_EQ(parsed.Boxes, FolderRow({N, N, N, N, N, N, N, N, N, N, N})) << text;
  }
}

struct NameCase {
  const char* text;
  NameRow row;
};

TEST(ParseNamePattern, EveryPresetSetsTheBoxesOfItsTable) {
  for (const NamePreset& preset : kNamePresets) {
    const NamePatternBoxes parsed = ParseNamePattern(QString::fromUtf8(preset.text));
    EXPECT_TRUE(parsed.Ok()) << preset.text << ": " << parsed.Error.toStdString();
    EXPECT_EQ(parsed.Boxes, preset.boxes) << preset.text;
    EXPECT_EQ(NamePatternText(preset.boxes),
              QString::fromUtf8(preset.text).replace("CustomText", "Text"));
  }
}

TEST(ParseFolderPattern, EveryPresetTextSetsItsRow) {
  for (const FolderRow& preset : kFolderPresets) {
    const QString text = FolderPresetText(preset);
    // The closing "/" lands in the separator box after the last part, where there is one;
    // the folder rule drops it either way.
    FolderRow expected = preset;
    const auto afterLast = std::find(expected.begin(), expected.end(), N);
    if (afterLast != expected.end()) *afterLast = 1;
    EXPECT_EQ(ParseFolderPattern(text).Boxes, expected) << text.toStdString();
  }
  EXPECT_EQ(FolderPresetText(kFolderPresets[0]), "Year/Year-Month/Year-Month-Day/");
}

TEST(ParseNamePattern, TakesPatternsWithEmptyBoxesBetween) {
  const NameCase cases[] = {
      {"CameraDate", {N, 5, N, 3, N, N, N, N, N}},
      {"Date--Time", {N, 3, 2, N, 2, 4, N, N, N}},
      {" Date", {N, N, 1, 3, N, N, N, N, N}},
      {"(Date)", {3, 3, 5, N, N, N, N, N, N}},
      {"Text Date_Time", {N, 2, 1, 3, 3, 4, N, N, N}},
      {"_Date", {2, 3, N, N, N, N, N, N, N}},
      {"Date Time Camera Resolution)", {N, 3, 1, 4, 1, 5, 1, 6, 4}},
      {"", {N, N, N, N, N, N, N, N, N}},
  };
  for (const NameCase& c : cases) {
    const NamePatternBoxes parsed = ParseNamePattern(QString::fromUtf8(c.text));
    EXPECT_TRUE(parsed.Ok()) << c.text << ": " << parsed.Error.toStdString();
    EXPECT_EQ(parsed.Boxes, c.row) << c.text;
  }
}

TEST(ParseNamePattern, NamesWhatTheBoxesCannotHold) {
  const std::pair<const char*, const char*> cases[] = {
      {"FileName Foo",
       "unknown part \"Foo\"; the parts are FileName, Text, Date, Time, Camera, Resolution"},
      {"FileName/Date",
       "unknown part \"/\"; the parts are FileName, Text, Date, Time, Camera, Resolution"},
      {"Date Time Camera Resolution FileName", "more than four parts"},
      {"Date Time Camera Resolution ",
       "\" \" does not fit the boxes: one separator before the first part, between two parts "
       "and after the last, and a space only between parts"},
      {"Date))))Time",
       "\"Time\" does not fit the boxes: one separator before the first part, between two parts "
       "and after the last, and a space only between parts"},
  };
  for (const auto& [text, error] : cases) {
    const NamePatternBoxes parsed = ParseNamePattern(QString::fromUtf8(text));
    EXPECT_EQ(parsed.Error.toStdString(), error) << text;
    EXPECT_EQ(parsed.Boxes, NameRow({N, N, N, N, N, N, N, N, N})) << text;
  }
}

TEST(PatternText, IsThePreviewAndParsesBackToTheSameText) {
  EXPECT_EQ(FolderPatternText(SortOptions{}.FolderBoxes), QStringLiteral("Year/Month/Day/"));
  EXPECT_EQ(NamePatternText({3, 3, 5, 1, N, N, N, N, N}), QStringLiteral("(Date)FileName"));
  EXPECT_EQ(NamePatternText({N, 2, 1, 3, 0, 4, N, N, 4}), QStringLiteral("Text DateTime)"));

  // Any row the page can show: the folder row an unbroken run from part box 1, the name
  // row anything at all.
  std::mt19937 random(8);
  for (int round = 0; round < 5000; ++round) {
    FolderRow folder;
    folder.fill(N);
    const size_t used = random() % 12;
    for (size_t box = 0; box < used; ++box) {
      folder[box] = 1 + static_cast<int>(random() % (box % 2 == 0 ? 4 : 3));
    }
    const FolderPatternBoxes folderBack = ParseFolderPattern(FolderPatternText(folder));
    EXPECT_EQ(folderBack.Boxes, folder) << FolderPatternText(folder).toStdString();

    NameRow name;
    for (size_t box = 0; box < name.size(); ++box) {
      const int items = box == 0 || box == 8 ? 5 : (box % 2 == 1 ? 7 : 6);
      name[box] = static_cast<int>(random() % (items + 1)) - 1;
    }
    const QString text = NamePatternText(name);
    const NamePatternBoxes nameBack = ParseNamePattern(text);
    EXPECT_TRUE(nameBack.Ok()) << text.toStdString();
    EXPECT_EQ(NamePatternText(nameBack.Boxes), text);
  }
}

}  // namespace
}  // namespace kestrova
