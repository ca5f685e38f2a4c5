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
  const uint64_t at = FirstEntry + uint64_t{index} * kEntrySize;
  return {.Tag = block.U16(at),
          .Type = block.U16(at + 2),
          .Count = block.U32(at + 4),
          .Value = block.U32(at + 8),
          .ValueAt = at + 8};
}

std::optional<TiffIfd> ReadTiffIfd(const TiffBlock& block, uint32_t offset) {
  const uint16_t count = block.U16(offset);
  if (count == 0) return std::nullopt;
  TiffIfd ifd;
  ifd.FirstEntry = uint64_t{offset} + 2;
  const uint64_t present = ifd.FirstEntry < block.Size()
                               ? (block.Size() - ifd.FirstEntry + kEntrySize - 1) / kEntrySize
                               : 0;
  ifd.EntryCount = static_cast<uint32_t>(std::min<uint64_t>(count, present));
  return ifd;
}

std::optional<TiffIfdEntry> FindTiffTag(const TiffBlock& block, const TiffIfd& ifd, uint16_t tag) {
  for (uint32_t i = 0; i < ifd.EntryCount; ++i) {
    if (block.U16(ifd.FirstEntry + uint64_t{i} * kEntrySize) == tag) return ifd.Entry(block, i);
  }
  return std::nullopt;
}

uint32_t ReadTagInteger(const TiffBlock& block, const TiffIfd& ifd, uint16_t tag,
                        uint32_t fallback) {
  const std::optional<TiffIfdEntry> entry = FindTiffTag(block, ifd, tag);
  if (!entry) return fallback;
  switch (entry->Type) {
    case 1:
      return block.U8(entry->ValueAt);
    case 3:
      return block.U16(entry->ValueAt);
    default:
      return entry->Value;
  }
}

std::string ReadTagText(const TiffBlock& block, const TiffIfd& ifd, uint16_t tag) {
  const std::optional<TiffIfdEntry> entry = FindTiffTag(block, ifd, tag);
  if (!entry || entry->Count == 0 || entry->Count > kMaxTextCount) return {};
  std::string text;
  if (entry->Count <= kInlineBytes) {
    for (uint32_t i = 0; i < entry->Count; ++i) {
      text.push_back(static_cast<char>(block.U8(entry->ValueAt + i)));
    }
    return text;
  }
  if (entry->Value >= block.Size()) return {};
  const auto length =
      static_cast<size_t>(std::min<uint64_t>(entry->Count, block.Size() - entry->Value));
  text.assign(block.Bytes().substr(entry->Value, length));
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
