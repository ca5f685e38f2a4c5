#include "engine/readers/tiff_ifd.h"

#include <algorithm>

namespace kestrova {
namespace {

constexpr uint32_t kEntrySize = 12;
constexpr uint32_t kMaxTextCount = 1048575;
constexpr uint32_t kInlineBytes = 4;

}  // namespace

uint16_t TiffBlock::U16(uint64_t at) const {
  const uint16_t a = U8(at);
  const uint16_t b = U8(at + 1);
  return static_cast<uint16_t>(order_ == TiffByteOrder::kLittle ? a | (b << 8) : (a << 8) | b);
}

uint32_t TiffBlock::U32(uint64_t at) const {
  const uint32_t a = U16(at);
  const uint32_t b = U16(at + 2);
  return order_ == TiffByteOrder::kLittle ? a | (b << 16) : (a << 16) | b;
}

TiffIfdEntry TiffIfd::Entry(const TiffBlock& block, uint32_t index) const {
  const uint64_t at = first_entry + uint64_t{index} * kEntrySize;
  return {.tag = block.U16(at),
          .type = block.U16(at + 2),
          .count = block.U32(at + 4),
          .value = block.U32(at + 8),
          .value_at = at + 8};
}

std::optional<TiffIfd> ReadTiffIfd(const TiffBlock& block, uint32_t offset) {
  const uint16_t count = block.U16(offset);
  if (count == 0) return std::nullopt;
  TiffIfd ifd;
  ifd.first_entry = uint64_t{offset} + 2;
  const uint64_t present = ifd.first_entry < block.Size()
                               ? (block.Size() - ifd.first_entry + kEntrySize - 1) / kEntrySize
                               : 0;
  ifd.entry_count = static_cast<uint32_t>(std::min<uint64_t>(count, present));
  return ifd;
}

std::optional<TiffIfdEntry> FindTiffTag(const TiffBlock& block, const TiffIfd& ifd, uint16_t tag) {
  for (uint32_t i = 0; i < ifd.entry_count; ++i) {
    if (block.U16(ifd.first_entry + uint64_t{i} * kEntrySize) == tag) return ifd.Entry(block, i);
  }
  return std::nullopt;
}

uint32_t ReadTagInteger(const TiffBlock& block, const TiffIfd& ifd, uint16_t tag,
                        uint32_t fallback) {
  const std::optional<TiffIfdEntry> entry = FindTiffTag(block, ifd, tag);
  if (!entry) return fallback;
  switch (entry->type) {
    case 1:
      return block.U8(entry->value_at);
    case 3:
      return block.U16(entry->value_at);
    default:
      return entry->value;
  }
}

std::string ReadTagText(const TiffBlock& block, const TiffIfd& ifd, uint16_t tag) {
  const std::optional<TiffIfdEntry> entry = FindTiffTag(block, ifd, tag);
  if (!entry || entry->count == 0 || entry->count > kMaxTextCount) return {};
  std::string text;
  if (entry->count <= kInlineBytes) {
    for (uint32_t i = 0; i < entry->count; ++i) {
      text.push_back(static_cast<char>(block.U8(entry->value_at + i)));
    }
    return text;
  }
  if (entry->value >= block.Size()) return {};
  const auto length =
      static_cast<size_t>(std::min<uint64_t>(entry->count, block.Size() - entry->value));
  text.assign(block.Bytes().substr(entry->value, length));
  const size_t last = text.find_last_not_of('\0');
  text.resize(last == std::string::npos ? 0 : last + 1);
  return text;
}

std::optional<TiffBlock> OpenTiffBlock(std::string_view tiff) {
  if (tiff.size() < 8) return std::nullopt;
  if (tiff.starts_with("II")) return TiffBlock(tiff, TiffByteOrder::kLittle);
  if (tiff.starts_with("MM")) return TiffBlock(tiff, TiffByteOrder::kBig);
  return std::nullopt;
}

std::optional<TiffIfd> ReadExifIfd(const TiffBlock& block, const TiffIfd& ifd0) {
  constexpr uint16_t kExifIfd = 0x8769;
  const uint32_t offset = ReadTagInteger(block, ifd0, kExifIfd, 0);
  return offset != 0 ? ReadTiffIfd(block, offset) : std::nullopt;
}

}  // namespace kestrova
