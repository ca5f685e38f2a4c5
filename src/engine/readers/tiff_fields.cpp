#include "engine/readers/tiff_fields.h"

#include <optional>

#include "engine/readers/exif_tags.h"
#include "engine/readers/tiff_ifd.h"

namespace kestrova {
namespace {

constexpr uint16_t kImageWidth = 0x0100;
constexpr uint16_t kImageLength = 0x0101;
constexpr uint16_t kSubIfds = 0x014A;
constexpr uint32_t kMaxSubIfds = 8;

TiffImageSize IfdSize(const TiffBlock& block, const TiffIfd& ifd) {
  return {ReadTagInteger(block, ifd, kImageWidth, 0), ReadTagInteger(block, ifd, kImageLength, 0)};
}

uint64_t Area(TiffImageSize size) { return uint64_t{size.Width} * size.Height; }

}  // namespace

TiffImageSize ReadTiffImageSize(std::string_view tiff) {
  const std::optional<TiffBlock> block = OpenTiffBlock(tiff);
  if (!block) return {};
  const std::optional<TiffIfd> ifd0 = ReadTiffIfd(*block, block->U32(4));
  if (!ifd0) return {};
  if (const std::optional<TiffIfd> exif = ReadExifIfd(*block, *ifd0)) {
    const TiffImageSize pixels{ReadTagInteger(*block, *exif, kPixelXDimension, 0),
                               ReadTagInteger(*block, *exif, kPixelYDimension, 0)};
    if (Area(pixels) != 0) return pixels;
  }
  TiffImageSize largest = IfdSize(*block, *ifd0);
  if (const std::optional<TiffIfdEntry> sub = FindTiffTag(*block, *ifd0, kSubIfds)) {
    const uint32_t count = std::min(sub->Count, kMaxSubIfds);
    // One offset sits in the value field itself; more are listed where it points.
    const uint64_t list = count == 1 ? sub->ValueAt : sub->Value;
    for (uint32_t i = 0; i < count; ++i) {
      const std::optional<TiffIfd> ifd = ReadTiffIfd(*block, block->U32(list + uint64_t{i} * 4));
      if (!ifd) continue;
      const TiffImageSize size = IfdSize(*block, *ifd);
      if (Area(size) > Area(largest)) largest = size;
    }
  }
  return largest;
}

std::string ReadFirstIfdText(std::string_view tiff, uint16_t tag) {
  const std::optional<TiffBlock> block = OpenTiffBlock(tiff);
  if (!block) return {};
  const std::optional<TiffIfd> ifd = ReadTiffIfd(*block, block->U32(4));
  return ifd ? ReadTagText(*block, *ifd, tag) : std::string();
}

uint32_t ReadFirstIfdInteger(std::string_view tiff, uint16_t tag) {
  const std::optional<TiffBlock> block = OpenTiffBlock(tiff);
  if (!block) return 0;
  const std::optional<TiffIfd> ifd = ReadTiffIfd(*block, block->U32(4));
  return ifd ? ReadTagInteger(*block, *ifd, tag, 0) : 0;
}

}  // namespace kestrova
