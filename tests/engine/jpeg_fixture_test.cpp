#include "support/jpeg_fixture.h"

#include <gtest/gtest.h>

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <vector>

namespace kestrova::test {
namespace {

// Decodes the whole picture with libjpeg-turbo's stock error handler (which ends the
// process on a bad file), so the fixture is proven to make real, complete JPEG files.
std::pair<int, int> DecodedSize(const std::string& jpeg) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  std::vector<unsigned char> row(static_cast<size_t>(cinfo.output_width) *
                                 static_cast<size_t>(cinfo.output_components));
  JSAMPROW rows[1] = {row.data()};
  while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, rows, 1);
  jpeg_finish_decompress(&cinfo);
  const std::pair<int, int> size(static_cast<int>(cinfo.image_width),
                                 static_cast<int>(cinfo.image_height));
  jpeg_destroy_decompress(&cinfo);
  EXPECT_EQ(error.num_warnings, 0);
  return size;
}

TEST(JpegFixture, MakesRealPhotosWithSplicedSegmentsAndPadding) {
  EXPECT_EQ(DecodedSize(MakeJpeg(33, 17)), std::make_pair(33, 17));
  const std::string photo = MakePhoto(
      {.width = 640, .height = 480, .xmp = true, .thumbnail_bytes = 12000, .file_bytes = 50000});
  EXPECT_EQ(photo.size(), 50000u);
  EXPECT_EQ(DecodedSize(photo), std::make_pair(640, 480));
  EXPECT_EQ(FindSegment(photo, 0xE1), 2u);
  EXPECT_EQ(FindSegment(photo, 0xE0), std::string::npos);
  const std::string spliced = InsertBeforeSegment(photo, 0xC0, Segment(0xFE, "note"));
  EXPECT_EQ(FindSegment(spliced, 0xFE) + 8, FindSegment(spliced, 0xC0));
  EXPECT_EQ(DecodedSize(InsertAfterSoi(MakeJpeg(8, 8), Segment(0xEF, std::string(65533, 'x')))),
            std::make_pair(8, 8));
}

TEST(JpegFixture, WritesTiffFieldsInEitherByteOrder) {
  TiffRecipe recipe{.order = ByteOrder::kBig};
  recipe.ifd0.push_back(TiffEntry::Text(0x0110, "EOS"));
  recipe.exif.push_back(TiffEntry::Short(0x8827, 0x0102));
  const std::string big = BuildTiff(recipe);
  // Header, IFD0 with Model (inline "EOS\0") and the Exif IFD link, then the Exif IFD.
  const std::string expected_big(
      "MM\0\x2A\0\0\0\x08"
      "\0\x02"
      "\x01\x10\0\x02\0\0\0\x04"
      "EOS\0"
      "\x87\x69\0\x04\0\0\0\x01\0\0\0\x26"
      "\0\0\0\0"
      "\0\x01"
      "\x88\x27\0\x03\0\0\0\x01\x01\x02\0\0"
      "\0\0\0\0",
      56);
  EXPECT_EQ(big, expected_big);
  recipe.order = ByteOrder::kLittle;
  recipe.byte_order_mark = "XX";
  recipe.cut_to = 10;
  EXPECT_EQ(BuildTiff(recipe), std::string("XX\x2A\0\x08\0\0\0\x02\0", 10));
}

}  // namespace
}  // namespace kestrova::test
