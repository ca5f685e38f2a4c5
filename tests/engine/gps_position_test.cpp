// Where a photo was taken: the EXIF GPS block of JPEG, raw and PNG files (through the
// shared TIFF rules), and the ISO 6709 location of videos.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/readers/movie_date.h"
#include "engine/readers/photo_metadata_reader.h"
#include "engine/readers/tiff_exif.h"
#include "support/bmff_bytes.h"
#include "support/jpeg_fixture.h"

namespace kestrova::test {
namespace {

constexpr double kNear = 1e-6;

TiffEntry Rationals(uint16_t tag, std::vector<uint32_t> numbers) {
  return {.tag = tag, .type = 5, .numbers = std::move(numbers)};
}

std::optional<GeoPosition> PositionOf(const TiffRecipe& recipe) {
  return ReadTiffBlock(BuildTiff(recipe)).Position;
}

void ExpectPosition(const std::optional<GeoPosition>& got, std::optional<GeoPosition> want,
                    const std::string& what) {
  ASSERT_EQ(got.has_value(), want.has_value()) << what;
  if (!want) return;
  EXPECT_NEAR(got->Latitude, want->Latitude, kNear) << what;
  EXPECT_NEAR(got->Longitude, want->Longitude, kNear) << what;
}

TEST(GpsPosition, TableOfGpsBlocks) {
  const TiffEntry north = TiffEntry::Text(1, "N");
  const TiffEntry south = TiffEntry::Text(1, "S");
  const TiffEntry east = TiffEntry::Text(3, "E");
  const TiffEntry west = TiffEntry::Text(3, "W");
  const TiffEntry lisbonLat = Rationals(2, {38, 1, 42, 1, 3012, 100});
  const TiffEntry lisbonLon = Rationals(4, {9, 1, 8, 1, 2345, 1000});
  const GeoPosition lisbon{38 + 42 / 60.0 + 30.12 / 3600, -(9 + 8 / 60.0 + 2.345 / 3600)};
  const struct {
    const char* what;
    std::vector<TiffEntry> gps;
    std::optional<GeoPosition> want;
    ByteOrder order = ByteOrder::kLittle;
  } cases[] = {
      {"north and west, seconds in hundredths and thousandths",
       {north, lisbonLat, west, lisbonLon},
       lisbon},
      {"the same big-endian", {north, lisbonLat, west, lisbonLon}, lisbon, ByteOrder::kBig},
      {"south and east, decimal degrees in one rational",
       {south, Rationals(2, {3386880, 100000}), east, Rationals(4, {15120930, 100000})},
       GeoPosition{-33.8688, 151.2093}},
      {"odd denominators: 77/7 degrees, 90/3 minutes, 45/9 seconds",
       {north, Rationals(2, {77, 7, 90, 3, 45, 9}), east, Rationals(4, {2, 3, 1, 7, 1, 11})},
       GeoPosition{11 + 30 / 60.0 + 5 / 3600.0, 2 / 3.0 + 1 / 7.0 / 60 + 1 / 11.0 / 3600}},
      {"degrees and minutes only",
       {north, Rationals(2, {48, 1, 5143, 100}), east, Rationals(4, {2, 1, 2112, 100})},
       GeoPosition{48 + 51.43 / 60, 2 + 21.12 / 60}},
      {"references in lower case",
       {TiffEntry::Text(1, "s"), lisbonLat, TiffEntry::Text(3, "w"), lisbonLon},
       GeoPosition{-lisbon.Latitude, lisbon.Longitude}},
      {"a zero denominator", {north, Rationals(2, {38, 0, 42, 1, 0, 1}), west, lisbonLon}, {}},
      {"no latitude reference", {lisbonLat, west, lisbonLon}, {}},
      {"a reference that is no direction",
       {TiffEntry::Text(1, "X"), lisbonLat, west, lisbonLon},
       {}},
      {"no longitude", {north, lisbonLat, west}, {}},
      {"latitude past the pole", {north, Rationals(2, {91, 1}), west, lisbonLon}, {}},
      {"longitude past the date line", {north, lisbonLat, east, Rationals(4, {181, 1})}, {}},
      {"0/0 exactly", {north, Rationals(2, {0, 1}), east, Rationals(4, {0, 1})}, {}},
      {"latitude as text", {north, TiffEntry::Text(2, "38.7"), west, lisbonLon}, {}},
      {"rationals past the end of the block",
       {north, {.tag = 2, .type = 5, .count = 3, .value = 0x00FFFF00}, west, lisbonLon},
       {}},
      {"more than three rationals",
       {north, Rationals(2, {38, 1, 42, 1, 30, 1, 1, 1}), west, lisbonLon},
       {}},
  };
  for (const auto& c : cases) {
    TiffRecipe recipe{.order = c.order};
    recipe.ifd0 = {TiffEntry::Text(0x0110, "Pixel 7")};
    recipe.gps = c.gps;
    ExpectPosition(PositionOf(recipe), c.want, c.what);
  }
}

TEST(GpsPosition, GpsBlockThatPointsPastItsData) {
  TiffRecipe recipe;
  recipe.ifd0 = {TiffEntry::Text(0x0110, "Pixel 7"), TiffEntry::Long(0x8825, 0x7FFFFF00)};
  EXPECT_FALSE(PositionOf(recipe)) << "GPS IFD beyond the block";

  // The block cut inside the rationals of the longitude.
  TiffRecipe cut;
  cut.ifd0 = {TiffEntry::Text(0x0110, "Pixel 7")};
  cut.gps = GpsEntries(38.7, -9.1);
  const std::string whole = BuildTiff(cut);
  ASSERT_TRUE(ReadTiffBlock(whole).Position);
  cut.cut_to = whole.size() - 4;
  EXPECT_FALSE(PositionOf(cut)) << "rationals cut short";
  cut.cut_to = whole.size() / 2;
  EXPECT_FALSE(PositionOf(cut)) << "GPS IFD cut short";
}

TEST(GpsPosition, JpegRawAndPngCarryThePosition) {
  PhotoRecipe photo;
  photo.gps = GpsEntries(-22.9519, -43.2105);
  PhotoReader reader;
  ExpectPosition(reader.ReadBuffer(MakePhoto(photo), "a.jpg").Position,
                 GeoPosition{-22.9519, -43.2105}, "JPEG");
  ExpectPosition(reader.ReadBuffer(MakePhoto(PhotoRecipe{}), "b.jpg").Position, std::nullopt,
                 "JPEG without GPS");

  TiffRecipe tiff;
  tiff.ifd0 = {TiffEntry::Text(0x0110, "NIKON D750"),
               TiffEntry::Text(0x0132, "2020:02:02 10:00:00")};
  tiff.gps = GpsEntries(35.6586, 139.7454);
  ExpectPosition(reader.ReadBuffer(BuildTiff(tiff), "a.nef").Position,
                 GeoPosition{35.6586, 139.7454}, "raw");

  const auto chunk = [](std::string_view type, std::string_view data) {
    return Big32(static_cast<uint32_t>(data.size())) + std::string(type) + std::string(data) +
           std::string(4, '\0');
  };
  const std::string png = "\x89PNG\r\n\x1A\n" +
                          chunk("IHDR", Big32(64) + Big32(48) + std::string("\x08\x02\0\0\0", 5)) +
                          chunk("eXIf", BuildTiff(tiff)) + chunk("IEND", "");
  ExpectPosition(reader.ReadBuffer(png, "a.png").Position, GeoPosition{35.6586, 139.7454}, "PNG");

  const auto little32 = [](uint32_t value) {
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  };
  const auto riff = [&](std::string_view type, std::string data) {
    const auto length = static_cast<uint32_t>(data.size());
    if (data.size() % 2 == 1) data.push_back('\0');
    return std::string(type) + little32(length) + data;
  };
  const std::string vp8x =
      riff("VP8X", std::string("\x08\0\0\0", 4) + std::string("\x3F\0\0\x2F\0\0", 6));
  const std::string chunks = vp8x + riff("EXIF", BuildTiff(tiff));
  const std::string webp =
      "RIFF" + little32(static_cast<uint32_t>(chunks.size() + 4)) + "WEBP" + chunks;
  const PhotoFacts webpFacts = reader.ReadBuffer(webp, "a.webp");
  EXPECT_EQ(webpFacts.Width, 64);
  ExpectPosition(webpFacts.Position, GeoPosition{35.6586, 139.7454}, "WebP");
}

TEST(GpsPosition, Iso6709Texts) {
  const struct {
    const char* text;
    std::optional<GeoPosition> want;
  } cases[] = {
      {"+35.6586+139.7454+040.000/", GeoPosition{35.6586, 139.7454}},
      {"+35.6586+139.7454/", GeoPosition{35.6586, 139.7454}},
      {"-33.8688+151.2093", GeoPosition{-33.8688, 151.2093}},
      {"+40.4168-003.7038+650.5/", GeoPosition{40.4168, -3.7038}},
      {"+3539.516+13944.724/", GeoPosition{35 + 39.516 / 60, 139 + 44.724 / 60}},
      {"+353931.6-0734431.2/",
       GeoPosition{35 + 39 / 60.0 + 31.6 / 3600, -(73 + 44 / 60.0 + 31.2 / 3600)}},
      {"+95.0000+010.0000/", std::nullopt},
      {"+10.0000+190.0000/", std::nullopt},
      {"+00.0000+000.0000/", std::nullopt},
      {"35.6586+139.7454/", std::nullopt},
      {"+35.6586", std::nullopt},
      {"+35.+139.7454/", std::nullopt},
      {"+356.586+139.7454/", std::nullopt},
      {"+35.6586+139.7454x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) ExpectPosition(PositionFromIso6709(c.text), c.want, c.text);
}

std::string Movie(const std::string& moovExtra) {
  const std::string mvhd = std::string(4, '\0') + Big32(3800000000U) + std::string(92, '\0');
  return Box("ftyp", std::string("qt  \0\0\0\0qt  ", 12)) +
         Box("moov", Box("mvhd", mvhd) + moovExtra) + Box("mdat", std::string(16, 'm'));
}

TEST(GpsPosition, VideosFromTheLocationKeyOrTheXyzText) {
  const std::string key = "com.apple.quicktime.location.ISO6709";
  const std::string keys =
      Box("keys", std::string(4, '\0') + Big32(1) + Big32(static_cast<uint32_t>(key.size() + 8)) +
                      "mdta" + key);
  const std::string ilst =
      Box("ilst", Box(Big32(1), Box("data", Big32(1) + Big32(0) + "+48.8584+002.2945+035.0/")));
  const std::string meta = Box("meta", Box("hdlr", std::string(24, '\0')) + keys + ilst);
  const std::string xyzText = "-22.9519-043.2105/";
  const std::string xyz = Box("udta", Box("\xA9xyz", Big16(static_cast<uint32_t>(xyzText.size())) +
                                                         Big16(0x15C7) + xyzText));
  PhotoReader reader;
  ExpectPosition(reader.ReadBuffer(Movie(meta), "a.mov").Position, GeoPosition{48.8584, 2.2945},
                 "location key");
  ExpectPosition(reader.ReadBuffer(Movie(xyz), "a.mp4").Position, GeoPosition{-22.9519, -43.2105},
                 "xyz text");
  const PhotoFacts none = reader.ReadBuffer(Movie(""), "a.mp4");
  EXPECT_FALSE(none.Position);
  EXPECT_EQ(none.DateFrom, DateSource::kMovieHeader);
  EXPECT_EQ(none.TakenUtcSeconds, int64_t{3800000000} - 2082844800);
}

}  // namespace
}  // namespace kestrova::test
