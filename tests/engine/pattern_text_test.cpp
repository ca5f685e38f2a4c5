/*
 * Checks the text form of folder and file name patterns in both directions: parsing a typed text
 * into pieces, and writing pieces back as text. Fixed tables cover accepted texts and the exact
 * error messages. A seeded random test then builds patterns within the limits of the wizard's page
 * 2, writes them out and expects the parser to return the same pieces.
 */
#include "engine/naming/pattern_text.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/naming/sort_options.h"
#include "support/qt_printers.h"

namespace kestrova {
namespace {

constexpr FolderPart kYear = FolderPart::Year, kMonth = FolderPart::Month, kDay = FolderPart::Day,
                     kSeason = FolderPart::Season;
constexpr NamePart kFileName = NamePart::FileName, kText = NamePart::Text, kDate = NamePart::Date,
                   kTime = NamePart::Time, kCamera = NamePart::Camera,
                   kResolution = NamePart::Resolution;

// A separator after the last part is kept as a piece while fewer than six parts are used.
// Year/Year-Month/Year-Month-Day has 1 + 2 + 3 = 6 parts and so fills the row.
TEST(ParseFolderPattern, TakesPartsWithOneSeparatorBetween) {
  const struct {
    const char* text;
    std::vector<FolderPiece> pieces;
  } cases[] = {
      {"Year/Month/Day/", {kYear, '/', kMonth, '/', kDay, '/'}},
      {"Year-Month/", {kYear, '-', kMonth, '/'}},
      {"Year/Season", {kYear, '/', kSeason}},
      {"Month-Day_Season", {kMonth, '-', kDay, '_', kSeason}},
      {"Year-", {kYear, '-'}},
      {"", {}},
      {"Year/Year-Month/Year-Month-Day",
       {kYear, '/', kYear, '-', kMonth, '/', kYear, '-', kMonth, '-', kDay}},
      // Page 2 shows its first preset so; nothing follows the sixth part, and the "/" that
      // would end the last folder anyway is left out.
      {"Year/Year-Month/Year-Month-Day/",
       {kYear, '/', kYear, '-', kMonth, '/', kYear, '-', kMonth, '-', kDay}},
  };
  for (const auto& c : cases) {
    const PatternParse<FolderPattern> parsed = ParseFolderPattern(QString::fromUtf8(c.text));
    EXPECT_TRUE(parsed.Ok()) << c.text << ": " << parsed.Error.toStdString();
    EXPECT_EQ(parsed.Parsed.Pieces, c.pieces) << c.text;
  }
  // The command line's default is the wizard's.
  EXPECT_EQ(ParseFolderPattern(QStringLiteral("Year/Month/Day/")).Parsed, SortOptions{}.Folders);
}

TEST(ParseFolderPattern, NamesWhatPageTwoCannotShow) {
  const std::pair<const char*, const char*> cases[] = {
      {"Year/Foo", "unknown part \"Foo\"; the parts are Year, Month, Day, Season, Country, City"},
      {"year", "unknown part \"year\"; the parts are Year, Month, Day, Season, Country, City"},
      {"Year\\Month", "unknown part \"\\\"; the parts are Year, Month, Day, Season, Country, City"},
      {"Year / Month", "two separators in a row: \" /\""},
      {"/Year", "the pattern must begin with a part, not \"/\""},
      {"Year/-Month", "two separators in a row: \"/-\""},
      {"YearMonth", "a separator must stand between \"Year\" and \"Month\""},
      {"Year/Year/Year/Year/Year/Year/Year", "more than six parts"},
      {"Year/Year/Year/Year/Year/Year-", "no separator but \"/\" can follow the sixth part"},
      {"Year/Year/Year/Year/Year/Year//", "no separator but \"/\" can follow the sixth part"},
  };
  for (const auto& [text, error] : cases) {
    const PatternParse<FolderPattern> parsed = ParseFolderPattern(QString::fromUtf8(text));
    EXPECT_EQ(parsed.Error.toStdString(), error) << text;
    // A failed parse hands back no pieces, so the parts read before the error cannot be used by
    // mistake.
    EXPECT_TRUE(parsed.Parsed.Pieces.empty()) << text;
  }
}

// The nine boxes alternate separator, part, separator and so on, which makes four parts and five
// separators. Boxes may stay empty: "Date--Time" skips the part box between its two dashes, and "
// Date" skips the first separator and the first part, because a space is only allowed between
// parts. CustomText is read as the same part as Text.
TEST(ParseNamePattern, TakesWhatTheNineBoxesCanHold) {
  const struct {
    const char* text;
    std::vector<NamePiece> pieces;
  } cases[] = {
      {"Camera FileName(Resolution)", {kCamera, ' ', kFileName, '(', kResolution, ')'}},
      {"CustomText_FileName_Date", {kText, '_', kFileName, '_', kDate}},
      {"CameraDate", {kCamera, kDate}},
      {"Date--Time", {kDate, '-', '-', kTime}},
      {" Date", {' ', kDate}},
      {"(Date)", {'(', kDate, ')'}},
      {"_Date", {'_', kDate}},
      {"Date Time Camera Resolution)", {kDate, ' ', kTime, ' ', kCamera, ' ', kResolution, ')'}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const PatternParse<NamePattern> parsed = ParseNamePattern(QString::fromUtf8(c.text));
    EXPECT_TRUE(parsed.Ok()) << c.text << ": " << parsed.Error.toStdString();
    EXPECT_EQ(parsed.Parsed.Pieces, c.pieces) << c.text;
  }
}

// A space after the fourth part would need the last box, which takes no space. In "Date))))Time"
// the four brackets use up the separator boxes to the end of the row, so no part box is left for
// Time.
TEST(ParseNamePattern, NamesWhatTheBoxesCannotHold) {
  const std::pair<const char*, const char*> cases[] = {
      {"FileName Foo",
       "unknown part \"Foo\"; the parts are FileName, Text, Date, Time, Camera, Resolution, Place"},
      {"FileName/Date",
       "unknown part \"/\"; the parts are FileName, Text, Date, Time, Camera, Resolution, Place"},
      {"Date Time Camera Resolution FileName", "more than four parts"},
      {"Date Time Camera Resolution ",
       "\" \" does not fit the boxes: one separator before the first part, between two parts "
       "and after the last, and a space only between parts"},
      {"Date))))Time",
       "\"Time\" does not fit the boxes: one separator before the first part, between two parts "
       "and after the last, and a space only between parts"},
  };
  for (const auto& [text, error] : cases) {
    const PatternParse<NamePattern> parsed = ParseNamePattern(QString::fromUtf8(text));
    EXPECT_EQ(parsed.Error.toStdString(), error) << text;
    EXPECT_TRUE(parsed.Parsed.Pieces.empty()) << text;
  }
}

// Any pattern page 2 can show: the folder row an unbroken run of part, separator, part,
// ...; the name row nine places, each empty or holding what it may.
TEST(PatternText, ParsesBackToTheSamePieces) {
  EXPECT_EQ(FolderPatternText(SortOptions{}.Folders), QStringLiteral("Year/Month/Day/"));
  EXPECT_EQ(NamePatternText({{'(', kDate, ')', kFileName}, {}}), "(Date)FileName");

  const std::array<FolderPart, 4> folderParts{kYear, kMonth, kDay, kSeason};
  const std::array<NamePart, 6> nameParts{kFileName, kText, kDate, kTime, kCamera, kResolution};
  // The space is missing from the outer boxes' choices, as it is only allowed between parts.
  const std::string inner = " -_()";
  const std::string outer = "-_()";
  // A fixed seed makes a failing round come back on every run.
  std::mt19937 random(8);
  for (int round = 0; round < 5000; ++round) {
    FolderPattern folder;
    // 0 to 11 pieces: at most six parts and the five separators between them. An even count above
    // 0 ends in a separator, which must survive the round trip too.
    const size_t used = random() % 12;
    for (size_t place = 0; place < used; ++place) {
      if (place % 2 == 0) {
        folder.Pieces.emplace_back(folderParts[random() % 4]);
      } else {
        folder.Pieces.emplace_back("/-_"[random() % 3]);
      }
    }
    const QString folderText = FolderPatternText(folder);
    EXPECT_EQ(ParseFolderPattern(folderText).Parsed, folder) << folderText.toStdString();

    NamePattern name;
    for (size_t place = 0; place < 9; ++place) {
      // An empty place can leave two parts touching or two separators in a row. The text does not
      // show which boxes were used, so the parser may fill others, and just the order of the
      // pieces is compared.
      if (random() % 3 == 0) continue;
      if (place == 0 || place == 8) {
        name.Pieces.emplace_back(outer[random() % outer.size()]);
      } else if (place % 2 == 1) {
        name.Pieces.emplace_back(nameParts[random() % nameParts.size()]);
      } else {
        name.Pieces.emplace_back(inner[random() % inner.size()]);
      }
    }
    const QString nameText = NamePatternText(name);
    const PatternParse<NamePattern> back = ParseNamePattern(nameText);
    // Checked as well because a failed parse has no pieces and would equal an empty pattern.
    EXPECT_TRUE(back.Ok()) << nameText.toStdString();
    EXPECT_EQ(back.Parsed, name) << nameText.toStdString();
  }
}

}  // namespace
}  // namespace kestrova
