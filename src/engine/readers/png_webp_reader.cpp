#include <array>

#include "engine/readers/bmff_box.h"
#include "engine/readers/jpeg_input.h"
#include "engine/readers/other_type_readers.h"

namespace kestrova {
namespace {

// An Exif block larger than this is not one a camera wrote.
constexpr uint32_t kMaxExifBytes = uint32_t{4} << 20;
constexpr int kMaxChunks = 100000;

uint32_t LittleEndianAt(std::string_view bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    const size_t where = at + static_cast<size_t>(i);
    value = (value << 8) | (where < bytes.size() ? static_cast<uint8_t>(bytes[where]) : 0U);
  }
  return value;
}

void TakeSize(uint32_t width, uint32_t height, PhotoFacts& facts) {
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return;
  facts.Width = static_cast<int32_t>(width);
  facts.Height = static_cast<int32_t>(height);
}

}  // namespace

// PNG: the size from IHDR, the Exif block from eXIf, wherever it lies among the chunks;
// only the chunks' 8-byte headers are read on the way.
bool ReadPngParams(PhotoInput& input, PhotoFacts& facts) {
  constexpr uint64_t kSignatureBytes = 8;
  constexpr uint64_t kChunkOverhead = 12;  // length, type, CRC
  uint64_t at = kSignatureBytes;
  bool header = false;
  bool exif_read = false;  // the first Exif block counts
  for (int n = 0; n < kMaxChunks; ++n) {
    const std::string chunk = ReadBytesAt(input, at, 8);
    if (chunk.size() < 8) break;
    const auto length = static_cast<uint32_t>(BigEndianAt(chunk, 0, 4));
    const std::string_view type = std::string_view(chunk).substr(4, 4);
    if (length > 0x7FFFFFFFU) break;
    if (type == "IHDR") {
      const std::string size = ReadBytesAt(input, at + 8, 8);
      TakeSize(static_cast<uint32_t>(BigEndianAt(size, 0, 4)),
               static_cast<uint32_t>(BigEndianAt(size, 4, 4)), facts);
      header = true;
    } else if (type == "eXIf" && length <= kMaxExifBytes && !exif_read) {
      LoadTiffTexts(ReadBytesAt(input, at + 8, length), facts);
      exif_read = true;
    } else if (type == "IEND") {
      break;
    }
    at += kChunkOverhead + length;
  }
  return header;
}

// WebP: the size from VP8X, or from the VP8 or VP8L picture header; the Exif block from
// the EXIF chunk.
bool ReadWebpParams(PhotoInput& input, PhotoFacts& facts) {
  constexpr uint64_t kFirstChunk = 12;
  uint64_t at = kFirstChunk;
  bool sized = false;
  bool exif_read = false;  // the first Exif block counts
  for (int n = 0; n < kMaxChunks; ++n) {
    const std::string chunk = ReadBytesAt(input, at, 8);
    if (chunk.size() < 8) break;
    const std::string_view type = std::string_view(chunk).substr(0, 4);
    const uint32_t length = LittleEndianAt(chunk, 4, 4);
    if (type == "VP8X" && !sized) {
      const std::string data = ReadBytesAt(input, at + 8, 10);
      TakeSize(LittleEndianAt(data, 4, 3) + 1, LittleEndianAt(data, 7, 3) + 1, facts);
      sized = true;
    } else if (type == "VP8 " && !sized) {
      const std::string data = ReadBytesAt(input, at + 8, 10);
      if (data.size() == 10 && data.substr(3, 3) == "\x9D\x01\x2A") {
        TakeSize(LittleEndianAt(data, 6, 2) & 0x3FFFU, LittleEndianAt(data, 8, 2) & 0x3FFFU, facts);
        sized = true;
      }
    } else if (type == "VP8L" && !sized) {
      const std::string data = ReadBytesAt(input, at + 8, 5);
      if (data.size() == 5 && static_cast<uint8_t>(data[0]) == 0x2F) {
        const uint32_t bits = LittleEndianAt(data, 1, 4);
        TakeSize((bits & 0x3FFFU) + 1, ((bits >> 14) & 0x3FFFU) + 1, facts);
        sized = true;
      }
    } else if (type == "EXIF" && length <= kMaxExifBytes && !exif_read) {
      LoadTiffTexts(ReadBytesAt(input, at + 8, length), facts);
      exif_read = true;
    }
    at += 8 + uint64_t{length} + (length & 1U);
  }
  return sized;
}

}  // namespace kestrova
