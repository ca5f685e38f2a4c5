/*
 * Checks how a photo's date and path decide its folder in the destination. FolderTextFor fills the
 * pattern's pieces from the characters of the date and, when the folder structure is kept, puts
 * the name found by SourceFolderName in front. TargetFolderPath then joins that text to the
 * destination, while HasUsableDate tells whether a date is whole enough to sort by. The tests work
 * on strings alone, so the paths in them need not exist.
 */
#include "engine/naming/target_folder_rule.h"

#include <gtest/gtest.h>

#include "platform/path_codec.h"
#include "support/qt_printers.h"

namespace kestrova {
namespace {

constexpr FolderPart kYear = FolderPart::Year, kMonth = FolderPart::Month, kDay = FolderPart::Day,
                     kSeason = FolderPart::Season;

// A piece is either a date part or a separator character, so {kYear, '-', kSeason} gives texts
// such as "2011-Spring".
SortOptions Pattern(std::vector<FolderPiece> pieces, bool monthInWords = false) {
  SortOptions options;
  options.Folders = {std::move(pieces), monthInWords};
  return options;
}

TEST(TargetFolderRule, WorkedExamples) {
  const QString photo = "/Pictures/Trip/IMG_0001.JPG";
  // Options left untouched already carry the year/month/day pattern.
  SortOptions defaults;
  SortOptions words;
  words.Folders.MonthInWords = true;
  SortOptions keep;
  keep.KeepFolderStructure = true;
  keep.SourceFolders = {"/Pictures/Trip"};

  EXPECT_EQ(FolderTextFor(defaults, "2011:05:03 14:22:10", photo), "2011/05/03");
  EXPECT_EQ(FolderTextFor(words, "2011:05:03 14:22:10", photo), "2011/May/03");
  EXPECT_EQ(FolderTextFor(keep, "2011:05:03 14:22:10", photo), "Trip/2011/05/03");
}

TEST(TargetFolderRule, PatternsAndDates) {
  // The season never shifts the year: December 2011 gives "2011-Winter" and January 2012 gives
  // "2012-Winter", so one winter ends up in two folders. A month outside 1 to 12 has no season and
  // keeps its digits even when words are asked for, hence "13-". For the short date "2011:0" the
  // month yields "0" and the day nothing; the text "2011/0/" then loses its trailing slash.
  const struct {
    std::vector<FolderPiece> pieces;
    bool monthInWords;
    const char* date;
    const char* folder;
  } cases[] = {
      {{}, false, "2011:05:03 14:22:10", ""},
      {{kYear, '-', kSeason}, false, "2011:05:03", "2011-Spring"},
      {{kYear, '-', kSeason}, false, "2011:12:03", "2011-Winter"},
      {{kYear, '-', kSeason}, false, "2012:01:03", "2012-Winter"},
      // Only one trailing "/" goes; "-" and "_" stay.
      {{kYear, '-'}, false, "2011:05:03", "2011-"},
      {{kYear, '/', '/'}, false, "2011:05:03", "2011/"},
      {{kDay, '_', kMonth, '/', kYear}, true, "2011:09:30", "30_September/2011"},
      {{kMonth, '-', kSeason}, false, "2011:13:03", "13-"},
      {{kMonth, '-', kSeason}, true, "2011:13:03", "13-"},
      {{kMonth, '-', kSeason}, true, "2011:00:03", "00-"},
      // All six parts may repeat.
      {{kYear, '/', kMonth, '/', kDay, '/', kSeason, '/', kMonth},
       true,
       "2011:01:05",
       "2011/January/05/Winter/January"},
      // A date source shorter than the characters read yields what is there.
      {{kYear, '/', kMonth, '/', kDay}, false, "2011:0", "2011/0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(FolderTextFor(Pattern(c.pieces, c.monthInWords), c.date, "/p/x.jpg"), c.folder);
  }
}

TEST(TargetFolderRule, SeasonsComeFromTheMonthDigitsAndMonthWordsFromTheirNumber) {
  const char* seasons[] = {"Winter", "Winter", "Spring", "Spring", "Spring", "Summer",
                           "Summer", "Summer", "Autumn", "Autumn", "Autumn", "Winter"};
  const char* words[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
  const SortOptions options = Pattern({kSeason, '-', kMonth}, true);
  for (int month = 1; month <= 12; ++month) {
    // The month is padded to two digits because it is read from a fixed place in the date: 5
    // becomes "2011:05:01 00:00:00" and must give "Spring-May".
    const std::string date =
        "2011:" + std::string(month < 10 ? "0" : "") + std::to_string(month) + ":01 00:00:00";
    EXPECT_EQ(FolderTextFor(options, date, "/p/x.jpg"),
              std::string(seasons[month - 1]) + "-" + words[month - 1]);
  }
}

TEST(TargetFolderRule, UsableDate) {
  // Length alone does not make a date usable: "2011:5:03 " has ten characters like a whole date,
  // but a colon stands where the second month digit belongs.
  const struct {
    const char* taken;
    bool usable;
  } cases[] = {
      {"", false},
      {"2011:05:03 14:22:10", true},
      {"2011:05:03", true},            // no time: still a whole date
      {"    :  :     :  :  ", false},  // EXIF's unknown date
      {"2011:05:3", false},
      {"2011:5:03 ", false},
      {"20x1:05:03 14:22:10", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taken);
    PhotoFacts facts;
    facts.Taken = c.taken;
    EXPECT_EQ(HasUsableDate(facts), c.usable);
  }
  EXPECT_EQ(FolderTextFor(Pattern({kYear, '-', kSeason}), "2010:12:24 18:00:00", "/p/x.jpg"),
            "2010-Winter");
}

TEST(TargetFolderRule, KeepFolderStructureHeadsWithTheSourceFoldersName) {
  // The name is what follows the last "/" of the matching source folder, so "/" and "/media/card/"
  // give an empty name. That differs from nullopt, which means no source folder matched. The match
  // respects case, passes over an empty entry, and may begin inside the path, as "/photos" does in
  // "/mnt/photos/x.jpg". The last case has a byte that is not valid UTF-8 and must come back
  // unchanged.
  const struct {
    QStringList sources;
    QString photo;
    std::optional<std::string> name;
  } cases[] = {
      {{"/Pictures/Trip"}, "/Pictures/Trip/sub/x.jpg", "Trip"},
      // A folder holds only photos below it as a whole folder, not those of /AB.
      {{"/A", "/AB"}, "/AB/x.jpg", "AB"},
      {{"/A", "/AB"}, "/A/x.jpg", "A"},
      {{"", "/B"}, "/B/x.jpg", "B"},
      {{"/"}, "/x.jpg", ""},
      {{"/media/card/"}, "/media/card/x.jpg", ""},
      {{"/photos"}, "/mnt/photos/x.jpg", "photos"},
      {{"/a/B"}, "/a/b/x.jpg", std::nullopt},
      {{"/elsewhere"}, "/Pictures/x.jpg", std::nullopt},
      {{}, "/Pictures/x.jpg", std::nullopt},
      {{PathFromNative("/p/caf\xE9")}, PathFromNative("/p/caf\xE9/x.jpg"), "caf\xE9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.photo.toStdString());
    EXPECT_EQ(SourceFolderName(c.sources, c.photo), c.name);
  }

  SortOptions keep;
  keep.KeepFolderStructure = true;
  // An empty name still brings its "/", so the text starts with one; with no matching folder, as
  // in the next check, nothing is put in front.
  keep.SourceFolders = {"/"};
  EXPECT_EQ(FolderTextFor(keep, "2011:05:03", "/x.jpg"), "/2011/05/03");
  keep.SourceFolders = {"/elsewhere"};
  EXPECT_EQ(FolderTextFor(keep, "2011:05:03", "/x.jpg"), "2011/05/03");
  keep.SourceFolders = {"/Pictures/Trip"};
  // With no pattern the "/" after the source folder's name stays; TargetFolderPath accepts it
  // without doubling it.
  keep.Folders = {};
  EXPECT_EQ(FolderTextFor(keep, "2011:05:03", "/Pictures/Trip/x.jpg"), "Trip/");
}

TEST(TargetFolderRule, SourceFolderNamesBecomePlainNamesInTheDestination) {
  const std::string e = "\xC3\xA9";  // "é": two bytes of UTF-8
  // The last row is 254 + 2 = 256 bytes long, one more than the 255 a file name may usually have.
  // Half of the "é" cannot be kept, so the whole character goes and 254 bytes remain.
  const struct {
    const char* what;
    std::string row;  // the source folder, below "/p/"
    std::string folder;
  } cases[] = {
      {"a plain name", "Trip", "Trip/2011/05/03"},
      {"a newline and a tab", "Tri\np\t", "Tri_p_/2011/05/03"},
      {"\"..\" adds no folder, as a root", "x/..", "/2011/05/03"},
      {"\".\" adds no folder", "x/.", "/2011/05/03"},
      {"too long for one name", std::string(254, 'a') + e, std::string(254, 'a') + "/2011/05/03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SortOptions keep;
    keep.KeepFolderStructure = true;
    keep.SourceFolders = {PathFromNative("/p/" + c.row)};
    EXPECT_EQ(FolderTextFor(keep, "2011:05:03", PathFromNative("/p/" + c.row + "/x.jpg")),
              c.folder);
  }
}

TEST(TargetFolderRule, TargetFolderPathHasOneSeparatorBetweenNames) {
  // The result ends in exactly one "/", so a file name can be appended directly. Destination "/"
  // with an empty text must stay "/" and not become "//".
  const struct {
    const char* destination;
    const char* folderText;
    const char* folder;
  } cases[] = {
      {"/D", "2011/05/03", "/D/2011/05/03/"},
      {"/D", "", "/D/"},                  // no folder structure
      {"/D", "Trip/", "/D/Trip/"},        // kept structure without pattern
      {"/D", "/2011/05", "/D/2011/05/"},  // kept structure of a root
      {"/D/", "Not Sorted", "/D/Not Sorted/"},
      {"/", "2011", "/2011/"},
      {"/", "", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.destination) + " + " + c.folderText);
    EXPECT_EQ(TargetFolderPath(c.destination, c.folderText), c.folder);
  }
}

}  // namespace
}  // namespace kestrova
