#include "engine/readers/exif_thumbnail.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "platform/path_codec.h"
#include "support/jpeg_fixture.h"

namespace kestrova {
namespace {

using test::ByteOrder;
using test::MakeJpeg;
using test::MakePhoto;
using test::PhotoRecipe;

// The fixture's thumbnail, as ExifThumbnailOf must give it back: the 160x120 JPEG padded to
// the length IFD1 states.
std::string FixtureThumbnail(size_t bytes) {
  std::string thumbnail = MakeJpeg(160, 120, false);
  thumbnail.resize(bytes, '\0');
  return thumbnail;
}

TEST(ExifThumbnail, ReadFromTheFileInEitherByteOrderAndNeverFromOneWithout) {
  const QTemporaryDir folder;
  const std::string withThumbnail = FixtureThumbnail(6000);
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"little.jpg", MakePhoto({.order = ByteOrder::kLittle, .thumbnail_bytes = 6000}),
       withThumbnail},
      {"big.jpg", MakePhoto({.order = ByteOrder::kBig, .thumbnail_bytes = 6000}), withThumbnail},
      // Markers before the Exif block are walked past; fill bytes too.
      {"after_app0.jpg",
       test::InsertAfterSoi(
           MakePhoto({.thumbnail_bytes = 6000}),
           test::Segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)) + "\xFF"),
       withThumbnail},
      {"none.jpg", MakePhoto({}), ""},
      {"no_exif.jpg", MakeJpeg(64, 48), ""},
      {"not_a_jpeg.png", "\x89PNG\r\n\x1a\n", ""},
      {"empty.jpg", "", ""},
      // Cut inside the Exif block: the segment cannot be read whole.
      {"cut.jpg", MakePhoto({.thumbnail_bytes = 6000}).substr(0, 3000), ""},
  };
  for (const auto& c : cases) {
    const QString path = folder.path() + "/" + c.name;
    test::WriteFile(path, c.bytes);
    EXPECT_EQ(ReadExifThumbnail(PathToNative(path)), c.expected) << c.name;
  }
  EXPECT_EQ(ReadExifThumbnail(PathToNative(folder.path() + "/missing.jpg")), "");
}

TEST(ExifThumbnail, AThumbnailOutsideItsBlockOrWithoutLengthIsNone) {
  const std::string thumbnail = MakeJpeg(160, 120, false);
  test::TiffRecipe recipe;
  recipe.ifd0.push_back(test::TiffEntry::Text(0x0110, "EOS"));
  recipe.thumbnail = thumbnail;
  const std::string tiff = test::BuildTiff(recipe);
  EXPECT_EQ(ExifThumbnailOf(tiff), thumbnail);
  // The last byte of the thumbnail missing: its length points beyond the block.
  EXPECT_EQ(ExifThumbnailOf(tiff.substr(0, tiff.size() - 1)), "");
  recipe.ifd0_next = 0;  // no IFD1
  EXPECT_EQ(ExifThumbnailOf(test::BuildTiff(recipe)), "");
  EXPECT_EQ(ExifThumbnailOf("II*\0"), "");
}

}  // namespace
}  // namespace kestrova
