/*
 * Reads the date a photo was taken from XMP packets and checks how it is merged into the facts
 * already gathered. ReadXmpDate turns a packet into a date text in EXIF's style plus a UTC offset,
 * or into nothing when no usable date is found. TakeXmpDate puts that result into PhotoFacts
 * unless its caller says an original date is already known.
 */
#include "engine/readers/xmp_date.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(XmpDate, TheOriginalDateOfAPacketInEitherForm) {
  const struct {
    const char* packet;
    const char* taken;  // nullptr: no date
    // Minutes east of UTC, empty when the date names no zone: -05:30 is -(5 * 60 + 30) = -330, and
    // Z is 0, which is not the same as empty.
    std::optional<int> offset;
  } cases[] = {
      {R"(<rdf:Description exif:DateTimeOriginal="2024-01-31T23:59:59+01:00"/>)",
       "2024:01:31 23:59:59", 60},
      {"<exif:DateTimeOriginal>2024-01-31T23:59:59.250Z</exif:DateTimeOriginal>",
       "2024:01:31 23:59:59", 0},
      {"<rdf:Description\n  photoshop:DateCreated = '2024-01-31T08:05-05:30'/>",
       "2024:01:31 08:05:00", -330},
      {R"(<x xmp:CreateDate="2024-01-31"/>)", "2024:01:31", std::nullopt},
      // The original wins over the others, wherever it stands; a modification date and
      // a longer name that begins alike are no original date.
      {R"(<x xmp:CreateDate="2020-01-01T00:00:00" xmp:ModifyDate="2021-01-01T00:00:00"
           exif:DateTimeOriginalX="2019-01-01T00:00:00"
           exif:DateTimeOriginal="2024-01-31T10:00:00"/>)",
       "2024:01:31 10:00:00", std::nullopt},
      // An unreadable original gives way to the next property.
      {R"(<x exif:DateTimeOriginal="yesterday" xmp:CreateDate="2024-01-31T10:00:00"/>)",
       "2024:01:31 10:00:00", std::nullopt},
      {R"(<x xmp:ModifyDate="2024-01-31T10:00:00"/>)", nullptr, std::nullopt},
      {R"(<x xmp:CreateDate="2024-01"/>)", nullptr, std::nullopt},
      {R"(<x xmp:CreateDate="2024-13-01T10:00:00"/>)", nullptr, std::nullopt},
      {R"(<x xmp:CreateDate="2024-01-31T24:00:00"/>)", nullptr, std::nullopt},
      {R"(<x xmp:CreateDate="2024-01-31T10:00:00 and more"/>)", nullptr, std::nullopt},
      {R"(<x xmp:CreateDate="2024-01-31T10:00:00)", nullptr, std::nullopt},
      {"<exif:DateTimeOriginal>2024-01-31T10:00:00", nullptr, std::nullopt},
      {"", nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packet);
    const std::optional<XmpDate> date = ReadXmpDate(c.packet);
    // Must come before the comparisons: an expected null text cannot be compared, and an empty
    // optional must not be dereferenced.
    if (c.taken == nullptr) {
      EXPECT_FALSE(date.has_value());
      continue;
    }
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->Taken, c.taken);
    EXPECT_EQ(date->UtcOffsetMinutes, c.offset);
  }
}

// An original date from any block wins over a modification date from any block.
TEST(XmpDate, TakenOnlyWhereTheOtherBlocksGaveNoOriginalDate) {
  const char* packet = R"(<x exif:DateTimeOriginal="2024-01-31T10:00:00"/>)";
  PhotoFacts modified;
  modified.Taken = "2025:02:02 12:00:00";
  modified.UtcOffsetMinutes = 60;
  // False says that no block gave an original date so far, so the date already there counts as a
  // modification date and is replaced.
  TakeXmpDate(packet, false, modified);
  EXPECT_EQ(modified.Taken, "2024:01:31 10:00:00");
  // The 60 minutes belonged to the replaced date; keeping them would give the new one a zone it
  // never named.
  EXPECT_EQ(modified.UtcOffsetMinutes, std::nullopt);
  EXPECT_EQ(modified.DateFrom, DateSource::kXmp);

  PhotoFacts original;
  original.Taken = "2023:03:03 09:00:00";
  TakeXmpDate(packet, true, original);
  EXPECT_EQ(original.Taken, "2023:03:03 09:00:00");
  // Neither the text nor its recorded origin is touched when an original date is already there.
  EXPECT_EQ(original.DateFrom, DateSource::kNone);
}

}  // namespace
}  // namespace kestrova
