#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

enum class TiffByteOrder { kLittle, kBig };

// A TIFF block in one byte order. Numbers are read at any offset; bytes that lie beyond
// the end of the block read as zero, so no read ever leaves it.
class TiffBlock {
 public:
  TiffBlock(std::string_view bytes, TiffByteOrder order) : bytes_(bytes), order_(order) {}

  uint64_t Size() const { return bytes_.size(); }
  std::string_view Bytes() const { return bytes_; }
  uint8_t U8(uint64_t at) const {
    return at < bytes_.size() ? static_cast<uint8_t>(bytes_[static_cast<size_t>(at)]) : 0;
  }
  uint16_t U16(uint64_t at) const;
  uint32_t U32(uint64_t at) const;

 private:
  std::string_view bytes_;
  TiffByteOrder order_;
};

struct TiffIfdEntry {
  uint16_t Tag = 0;
  uint16_t Type = 0;
  uint32_t Count = 0;
  uint32_t Value = 0;    // the value field as a number
  uint64_t ValueAt = 0;  // where the value field lies in the block
};

// An IFD read in place: its entries are decoded from the block when asked for. Only the
// IFDs the fields need are read, each at its own offset; the chain of next-IFD offsets is
// never walked, so no chain can loop. Entries
// that start beyond the end of the block are all zero bytes (tag 0, which no lookup asks
// for), so only those that start inside it are counted.
struct TiffIfd {
  uint64_t FirstEntry = 0;
  uint32_t EntryCount = 0;

  TiffIfdEntry Entry(const TiffBlock& block, uint32_t index) const;
};

// The IFD at the offset, or nullopt when its entry count is 0 (which includes an offset at
// or beyond the end of the block). Entry bytes beyond the end of the block read as zero.
std::optional<TiffIfd> ReadTiffIfd(const TiffBlock& block, uint32_t offset);

// The block of a TIFF header's byte order, "II" or "MM"; nullopt for any other, or for
// fewer bytes than a header's eight.
std::optional<TiffBlock> OpenTiffBlock(std::string_view tiff);

// The Exif IFD that IFD0 points to; nullopt when it points nowhere or at no entries.
std::optional<TiffIfd> ReadExifIfd(const TiffBlock& block, const TiffIfd& ifd0);

// The first entry with the tag, in entry order.
std::optional<TiffIfdEntry> FindTiffTag(const TiffBlock& block, const TiffIfd& ifd, uint16_t tag);

// BYTE: the value field's first byte; SHORT: its first 16-bit number; any other type: the
// value field as a 32-bit number. The fallback when the tag is missing.
uint32_t ReadTagInteger(const TiffBlock& block, const TiffIfd& ifd, uint16_t tag,
                        uint32_t fallback);

// The tag's bytes as stored, whatever its type: count 1 to 4 from the value field, zero
// bytes included; 5 to 1,048,575 from the offset in the value field without its trailing
// zero bytes (bytes beyond the end of the block are not there to take); else empty.
std::string ReadTagText(const TiffBlock& block, const TiffIfd& ifd, uint16_t tag);

}  // namespace kestrova
