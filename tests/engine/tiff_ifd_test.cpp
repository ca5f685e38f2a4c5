/*
 * Builds small TIFF blocks byte by byte and checks what the reader makes of them, sound or
 * damaged. TiffWriter or BuildTiff produces the bytes, TiffBlock wraps them with their byte order,
 * and ReadTiffIfd finds an IFD whose entries are then read through Entry, ReadTagInteger and
 * ReadTagText. The later tests go one level up: ReadTiffBlock gives the camera model, and
 * TakeExifTexts turns the EXIF texts into photo facts. Several tests run in both byte orders, so
 * bytes and block must be given the same one.
 */
#include "engine/readers/tiff_ifd.h"

#include <gtest/gtest.h>

#include "engine/readers/tiff_exif.h"
#include "support/jpeg_fixture.h"

namespace kestrova::test {
namespace {

// Bytes are written with the fixture's enum and read with the reader's; mapping one to the other
// keeps a test from reading a block in the wrong order.
TiffByteOrder OrderOf(ByteOrder order) {
  return order == ByteOrder::kLittle ? TiffByteOrder::kLittle : TiffByteOrder::kBig;
}

// IFDs of one entry each at 8, 26, 44, ..., with the given next-IFD offsets.
std::string Chain(ByteOrder order, const std::vector<uint32_t>& next) {
  TiffWriter writer(order);
  writer.Header(8);
  // An IFD of one entry takes 18 bytes: 2 for the count, 12 for the entry, 4 for the next offset.
  // Three of them therefore end at 62, which the last case uses as an offset just past the block.
  for (size_t i = 0; i < next.size(); ++i) {
    // Tags count up from 0x100, so finding 0x100 proves that the IFD at 8 was read and not a later
    // one.
    writer.Ifd({{.tag = static_cast<uint16_t>(0x100 + i), .type = 4, .count = 1, .value = 7}},
               next[i]);
  }
  return writer.Bytes();
}

TEST(TiffIfd, AnIfdReadsAloneWhateverItsNextOffset) {
  const struct {
    const char* what;
    std::vector<uint32_t> next;
  } cases[] = {
      {"0 ends it", {26, 44, 0}},
      {"back to itself", {8}},
      {"a loop through three IFDs", {26, 44, 8}},
      {"a loop through two IFDs", {26, 44, 26}},
      {"into the header", {26, 5}},
      {"out of the block", {26, 1000}},
      {"to the end of the block", {26, 44, 62}},
  };
  for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const std::string bytes = Chain(order, c.next);
      const TiffBlock block(bytes, OrderOf(order));
      const auto ifd = ReadTiffIfd(block, 8);
      ASSERT_TRUE(ifd);
      ASSERT_EQ(ifd->EntryCount, 1u);
      EXPECT_EQ(ifd->Entry(block, 0).Tag, 0x100);
      // The last argument is what comes back for a missing tag; 99 differs from the stored 7, so 7
      // can only come from the entry.
      EXPECT_EQ(ReadTagInteger(block, *ifd, 0x100, 99), 7u);
    }
  }
}

TEST(TiffIfd, EntriesBeyondTheBlockReadAsZero) {
  TiffWriter writer(ByteOrder::kBig);
  writer.Header(8);
  writer.U16(0xFFFF);  // 65,535 entries announced, one and a half present
  writer.Ifd({}, 0);
  writer.PatchU16(8, 0xFFFF);
  // Only the header's 8 bytes and the patched count at 8 are kept. What Ifd wrote behind them is
  // cut off, so the entries appended below start at 10.
  const std::string head = writer.Bytes().substr(0, 10);
  TiffWriter entries(ByteOrder::kBig);
  entries.U16(0x0110);
  entries.U16(2);
  entries.U32(3);
  entries.Append("AB");
  entries.U16(0);
  entries.U16(0x8769);
  entries.U16(4);
  entries.U16(0);  // count cut in half: reads as 0
  const std::string bytes = head + entries.Bytes();
  const TiffBlock block(bytes, TiffByteOrder::kBig);
  const auto ifd = ReadTiffIfd(block, 8);
  ASSERT_TRUE(ifd);
  // The announced count is cut to the entries that are at least partly there: 18 bytes follow the
  // count, at 12 an entry that is one and a half, hence 2.
  ASSERT_EQ(ifd->EntryCount, 2u);
  EXPECT_EQ(ReadTagText(block, *ifd, 0x0110), std::string("AB\0", 3));
  EXPECT_EQ(ifd->Entry(block, 1).Count, 0u);
  EXPECT_EQ(ifd->Entry(block, 100).Tag, 0u);
  // The tag itself lies inside the block, so the entry is found and its lost value reads as 0; the
  // fallback 5 is for absent tags.
  EXPECT_EQ(ReadTagInteger(block, *ifd, 0x8769, 5), 0u);
  // An offset equal to the block's size leaves no room for a count. At 0xFFFFFFFF, adding the
  // count's 2 bytes in 32 bits would wrap to 1, inside the block.
  EXPECT_FALSE(ReadTiffIfd(block, static_cast<uint32_t>(bytes.size())));
  EXPECT_FALSE(ReadTiffIfd(block, 0xFFFFFFFF));
}

TEST(TiffIfd, IntegersFollowTheTypeInEitherByteOrder) {
  for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    TiffRecipe recipe{.order = order};
    recipe.ifd0 = {
        {.tag = 1, .type = 1, .numbers = {0xAB, 0xCD}},
        {.tag = 2, .type = 3, .numbers = {0x1234, 0x5678}},
        TiffEntry::Long(3, 0x12345678),
        {.tag = 4, .type = 9, .value = 0xFEDCBA98},
        {.tag = 5, .type = 3, .numbers = {1, 2, 3, 4}},  // stored elsewhere: the offset's half
    };
    const std::string bytes = BuildTiff(recipe);
    const TiffBlock block(bytes, OrderOf(order));
    const auto ifd = ReadTiffIfd(block, 8);
    ASSERT_TRUE(ifd);
    EXPECT_EQ(ReadTagInteger(block, *ifd, 1, 0), 0xABu);
    EXPECT_EQ(ReadTagInteger(block, *ifd, 2, 0), 0x1234u);
    EXPECT_EQ(ReadTagInteger(block, *ifd, 3, 0), 0x12345678u);
    EXPECT_EQ(ReadTagInteger(block, *ifd, 4, 0), 0xFEDCBA98u);
    // Four 16-bit values need 8 bytes, so the 4-byte field holds an offset instead, and a 16-bit
    // read takes its first two bytes. For an offset of 80 that gives 80 in little-endian and 0 in
    // big-endian.
    const uint32_t offset = ifd->Entry(block, 4).Value;
    EXPECT_EQ(ReadTagInteger(block, *ifd, 5, 0),
              order == ByteOrder::kLittle ? offset & 0xFFFF : offset >> 16);
    EXPECT_EQ(ReadTagInteger(block, *ifd, 6, 42), 42u);
  }
}

TEST(TiffBlockTexts, TextsAtOffsetsOutsideTheBlockAndOddBitsPerSample) {
  // Puts the extra entries before the given one, which keeps the tags ascending (258 is 0x0102,
  // below 0x0110), and returns the model read from the built block.
  const auto model_with = [](TiffEntry entry, std::vector<TiffEntry> more = {}) {
    TiffRecipe recipe;
    recipe.ifd0 = std::move(more);
    recipe.ifd0.push_back(std::move(entry));
    return ReadTiffBlock(BuildTiff(recipe)).Model;
  };
  EXPECT_EQ(model_with({.tag = 0x0110, .data = "x", .count = 9, .value = 0xFFFFFFFF}), "");
  // Offset 4 lies in the header, and the nine bytes from there are the text: the IFD offset 8, the
  // entry count 1, the tag 0x0110 and the low byte of type 2.
  EXPECT_EQ(model_with({.tag = 0x0110, .data = "x", .count = 9, .value = 4}),
            std::string("\x08\0\0\0\x01\0\x10\x01\x02", 9));
  EXPECT_EQ(model_with({.tag = 0x0110, .data = "x", .count = 0}), "");
  const TiffEntry model = TiffEntry::Text(0x0110, "EOS");
  // BitsPerSample with more values than the block holds: past its end they read as 0.
  EXPECT_EQ(model_with(model, {{.tag = 258, .type = 3, .numbers = {8}, .count = 4000000000u}}), "");
  // From 0xFFFFFFF0 the ninth 16-bit value would wrap to offset 0 in 32-bit arithmetic and hit the
  // header. Here each value reads as 0, so they agree and the model stays.
  EXPECT_EQ(
      model_with(
          model,
          {{.tag = 258, .type = 3, .numbers = {0}, .count = 4000000000u, .value = 0xFFFFFFF0}}),
      std::string("EOS\0", 4));
  EXPECT_EQ(model_with(model, {{.tag = 258, .type = 1, .numbers = {8, 8, 8, 8}}}),
            std::string("EOS\0", 4));
  // One value of 9 among the 8s is enough to lose the model, while four equal values above keep
  // it.
  EXPECT_EQ(model_with(model, {{.tag = 258, .type = 4, .numbers = {8, 8, 8, 9}}}), "");
}

}  // namespace
}  // namespace kestrova::test

namespace kestrova::test {
namespace {

// The date taken is DateTimeOriginal whenever it holds anything, even EXIF's blanks for an
// unknown date; DateTime only stands in for a missing one.
TEST(TiffBlockTexts, TheDateTakenIsTheOriginalElseDateTime) {
  const struct {
    const char* original;
    const char* modified;
    const char* taken;
  } cases[] = {
      {"2011:05:03 14:22:10", "2010:12:24 18:00:00", "2011:05:03 14:22:10"},
      {"", "2010:12:24 18:00:00", "2010:12:24 18:00:00"},
      {"    :  :     :  :  ", "2010:12:24", "    :  :     :  :  "},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.original) + "|" + c.modified);
    PhotoFacts facts;
    // A leftover value shows that the date is overwritten even when both sources are empty, as in
    // the last case.
    facts.Taken = "left from before";
    TakeExifTexts({.Model = "EOS",
                   .DateTime = c.modified,
                   .DateTimeOriginal = c.original,
                   .OffsetTime = "",
                   .OffsetTimeOriginal = "",
                   .ContentId = ""},
                  facts);
    EXPECT_EQ(facts.Taken, c.taken);
    EXPECT_EQ(facts.CameraModel, "EOS");
  }
}

}  // namespace
}  // namespace kestrova::test
