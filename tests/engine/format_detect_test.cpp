#include "engine/readers/format_detect.h"

#include <gtest/gtest.h>

#include "support/jpeg_fixture.h"

namespace kestrova::test {
namespace {

std::string Padded(std::string head) {
  head.resize(600, '\0');
  return head;
}

TEST(FormatDetect, OtherFormatsClaimTheirBytesBeforeJpegIsTried) {
  using namespace std::string_literals;
  const std::string jpeg = MakeJpeg(16, 16);
  const struct {
    const char* what;
    std::string bytes;
    int code;
  } cases[] = {
      {"PNG", "\x89PNG\r\n\x1A\n"s + jpeg, kPngFormat},
      {"GIF", "GIF89a"s + jpeg, kGifFormat},
      {"BMP", Padded("BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0\0"s) + jpeg, kBmpFormat},
      {"TIFF II", "II*\0"s + jpeg, kTiffFormat},
      {"TIFF MM", "MM\0*"s + jpeg, kTiffFormat},
      {"WebP", "RIFF\0\0\0\0WEBPVP8 "s + jpeg, kWebpFormat},
      {"HEIF",
       "\0\0\0\x18"
       "ftypheic"s +
           jpeg,
       kHeifFormat},
      {"AVIF",
       "\0\0\0\x1C"
       "ftypavif"s +
           jpeg,
       kHeifFormat},
      {"PDF", "%PDF-1.7\n"s + jpeg, kPdfFormat},
      {"PSD", "8BPS\0\x01"s + jpeg, kPsdFormat},
      {"icon", "\0\0\x01\0\x01\0"s + jpeg, kIconFormat},
      {"DICOM", Padded(std::string(128, '\0') + "DICM") + jpeg, kDicomFormat},
      {"JPEG", jpeg, kJpegFormat},
      {"BM without a bitmap header", "BM"s + jpeg, kJpegFormat},
      {"neither", std::string(200, 'x'), kNoFormat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DetectFileFormat("photo.jpg", c.bytes), c.code == kJpegFormat ? kJpegFormat : 0);
    const auto* head = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_EQ(OtherFormatCode(std::span(head, std::min<size_t>(c.bytes.size(), 512))),
              c.code == kJpegFormat ? kNoFormat : c.code);
  }
}

TEST(FormatDetect, NameCodeComesFromTheLastExtensionOfTheName) {
  const struct {
    const char* path;
    int code;
  } cases[] = {
      {"/a/IMG_0001.JPG", kJpegFormat}, {"/a/b.jpeg", kJpegFormat},    {"/a/b.JpE", kJpegFormat},
      {"/a/b.jif", kJpegFormat},        {"/a/b.png.jpg", kJpegFormat}, {"/a/b.jpg.png", kPngFormat},
      {"/a.jpg/b", kNoFormat},          {"/a/b.jpg.", kNoFormat},      {"/a/.jpg", kJpegFormat},
      {"/a/b.jpgx", kNoFormat},         {"/a/b.\u0130pg", kNoFormat},  {"", kNoFormat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NameFormatCode(QString::fromUtf8(c.path)), c.code);
  }
}

}  // namespace
}  // namespace kestrova::test
