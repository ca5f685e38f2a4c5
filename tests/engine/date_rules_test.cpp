/*
 * Checks the rules that turn what was read from a photo into the date it is sorted by. ShiftedDate
 * moves a date string by minutes, FolderDate moves early hours to the day before, and DatedFacts
 * chooses where the date comes from and then applies the camera's shift. The first two are tested
 * on strings alone, while the last needs real files because a file time can be the source.
 */
#include "engine/naming/date_rules.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <QTemporaryDir>
#include <ctime>

#include "support/file_tree.h"

namespace kestrova {
namespace {

// The calendar is followed exactly: 20 minutes back from 00:10 on 1 March is 29 February in 2024,
// a leap year, but 28 February in 2023. A shift may span days: 24 * 60 + 90 minutes takes 23:00 on
// 31 December to 00:30 on 2 January.
TEST(DateRules, ShiftsCrossDaysMonthsAndYears) {
  const struct {
    const char* taken;
    int minutes;
    const char* shifted;
  } cases[] = {
      {"2024:01:31 23:30:15", 60, "2024:02:01 00:30:15"},
      {"2024:03:01 00:10:00", -20, "2024:02:29 23:50:00"},
      {"2023:03:01 00:10:00", -20, "2023:02:28 23:50:00"},
      {"2023:12:31 23:00:00", 24 * 60 + 90, "2024:01:02 00:30:00"},
      {"2024:01:01 00:00:00", -1, "2023:12:31 23:59:00"},
      {"2024:06:15 12:00:00", -3 * 24 * 60, "2024:06:12 12:00:00"},
      // Only a full date and time of the calendar moves; the rest stays as it is.
      {"2024:06:15", 60, "2024:06:15"},
      {"2024:06:15 25:00:00", 60, "2024:06:15 25:00:00"},
      {"2024:02:30 10:00:00", 60, "2024:02:30 10:00:00"},
      {"    :  :     :  :  ", 60, "    :  :     :  :  "},
      {"9999:12:31 23:30:00", 60, "9999:12:31 23:30:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShiftedDate(c.taken, c.minutes), c.shifted) << c.taken << " " << c.minutes;
  }
}

// With the day ending at 4, 03:59:59 still belongs to the day before and 04:00:00 does not. Only
// the date moves, the time of day stays, and a date without a time is left alone.
TEST(DateRules, APhotoBeforeTheDayEndsBelongsToTheDayBefore) {
  DateRules rules;
  rules.DayEndsHour = 4;
  const struct {
    const char* taken;
    const char* folderDate;
  } cases[] = {
      {"2024:03:01 03:59:59", "2024:02:29 03:59:59"},
      {"2024:01:01 00:00:00", "2023:12:31 00:00:00"},
      {"2024:03:01 04:00:00", "2024:03:01 04:00:00"},
      {"2024:03:01", "2024:03:01"},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderDate(rules, c.taken), c.folderDate) << c.taken;
  // Default rules end the day at midnight, so even 00:00:00 keeps its date.
  EXPECT_EQ(FolderDate(DateRules{}, "2024:01:01 00:00:00"), "2024:01:01 00:00:00");
}

// A header's date wins over the name, the name over the file time; the camera's own
// shift wins over the one for every camera; without rules the facts stay as read.
TEST(DateRules, WhereADateComesFromAndHowItIsShifted) {
  QTemporaryDir dir;
  const std::string named = dir.path().toStdString() + "/IMG_20240131_235959.jpg";
  // This name holds no date, so only the file time can date it.
  const std::string plain = dir.path().toStdString() + "/holiday.jpg";
  for (const std::string& path : {named, plain}) test::WriteFile(path, "x");
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 5 is June.
  local.tm_year = 2020 - 1900;
  local.tm_mon = 5;
  local.tm_mday = 15;
  local.tm_hour = 10;
  // Lets mktime work out whether daylight saving applies; a fixed value could put the file time an
  // hour off in some time zones.
  local.tm_isdst = -1;
  const utimbuf times{std::mktime(&local), std::mktime(&local)};
  ASSERT_EQ(::utime(plain.c_str(), &times), 0);

  PhotoFacts exif;
  exif.Taken = "2023:06:01 12:00:00";
  exif.DateFrom = DateSource::kExif;
  exif.UtcOffsetMinutes = 120;
  // The length is given so that the string keeps its trailing space and NUL, which a plain literal
  // would cut. The rule for "pixel 7" must match in spite of them and of the capital.
  exif.CameraModel = std::string("Pixel 7 \0", 9);
  PhotoFacts none;
  none.CameraModel = "Canon EOS 5D";

  DateRules all;
  all.FromName = true;
  all.FromFileTime = true;
  // The empty camera name covers cameras without a shift of their own. Shifts do not add up: the
  // Pixel's 12:00 becomes 13:00, not 12:30, while the Canon's 23:59:59 becomes 23:29:59.
  all.Shifts = {{"", -30}, {"pixel 7", 60}};
  DateRules nameOnly;
  nameOnly.FromName = true;

  const struct {
    const DateRules* rules;
    const PhotoFacts* facts;
    const std::string* path;
    const char* taken;
    DateSource from;
  } cases[] = {
      {&all, &exif, &named, "2023:06:01 13:00:00", DateSource::kExif},
      {&all, &none, &named, "2024:01:31 23:29:59", DateSource::kFileName},
      {&all, &none, &plain, "2020:06:15 09:30:00", DateSource::kFileTime},
      {&nameOnly, &none, &plain, "", DateSource::kNone},
      {&nameOnly, &exif, &named, "2023:06:01 12:00:00", DateSource::kExif},
  };
  for (const auto& c : cases) {
    const PhotoFacts dated = DatedFacts(*c.rules, *c.facts, *c.path);
    EXPECT_EQ(dated.Taken, c.taken) << *c.path;
    EXPECT_EQ(dated.DateFrom, c.from) << *c.path;
    // The offset from the header stays 120 even when the date itself is shifted by an hour.
    EXPECT_EQ(dated.UtcOffsetMinutes,
              c.from == DateSource::kExif ? std::optional<int>(120) : std::nullopt);
  }
  // The file name holds a date, but default rules do not look at it.
  const PhotoFacts untouched = DatedFacts(DateRules{}, none, named);
  EXPECT_EQ(untouched.Taken, "");
  EXPECT_EQ(untouched.DateFrom, DateSource::kNone);
}

}  // namespace
}  // namespace kestrova
