/*
 * Picks the header reader for a photo that is not a JPEG, from its first 16 bytes together with
 * the type its name says. Where a signature is tested, both must agree before a reader runs, and
 * that reader's result is passed on as it is. The TIFF helpers turn an Exif block into texts, and
 * the texts into facts.
 */
#include "engine/readers/other_type_readers.h"

#include <array>

#include "engine/readers/format_detect.h"
#include "engine/readers/jpeg_input.h"
#include "engine/readers/tiff_exif.h"

namespace kestrova {
namespace {

bool Is(std::string_view head, std::string_view magic, size_t at = 0) {
  // The size test has to come first, since substr throws when its start lies past the end.
  return head.size() >= at + magic.size() && head.substr(at, magic.size()) == magic;
}

// The sv literals keep the embedded zero bytes; as a plain C string, "MM\0*" would shrink to "MM".
bool IsTiffFamily(std::string_view head) {
  using namespace std::string_view_literals;
  // TIFF in either byte order, and the raw files that change its magic number
  // (Olympus ORF "IIRO"/"MMOR"/"IISR", Panasonic RW2 "IIU\0").
  return Is(head, "II*\0"sv) || Is(head, "MM\0*"sv) || Is(head, "IIRO"sv) || Is(head, "MMOR"sv) ||
         Is(head, "IISR"sv) || Is(head, "IIU\0"sv);
}

bool IsOneOf(PhotoType type, PhotoType a, PhotoType b) { return type == a || type == b; }

}  // namespace

ExifTexts ReadTiffTexts(std::string_view tiff) {
  using namespace std::string_view_literals;
  // Offsets in a TIFF block count from its byte-order mark, so these six bytes must go first.
  if (tiff.starts_with("Exif\0\0"sv)) tiff.remove_prefix(6);
  return ReadTiffBlock(tiff);
}

bool LoadTiffTexts(std::string_view tiff, PhotoFacts& facts) {
  ExifTexts texts = ReadTiffTexts(tiff);
  // Noted before the texts are moved from below.
  const bool original = !texts.DateTimeOriginal.empty();
  TakeExifTexts(std::move(texts), facts);
  return original;
}

bool ReadOtherTypeParams(PhotoInput& input, PhotoType type, PhotoFacts& facts) {
  std::array<uint8_t, 16> bytes{};
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                              input.ReadHead(bytes.data(), bytes.size()));
  if (IsTiffFamily(head) && IsOneOf(type, PhotoType::kRaw, PhotoType::kTiff)) {
    // The signature can be the same for both, so the name decides. PhotoReader resets the code
    // when the read fails.
    facts.FileType = type == PhotoType::kTiff ? kTiffFormat : kRawFormat;
    return ReadTiffFileParams(input, facts);
  }
  if (Is(head, "FUJIFILMCCD-RAW") && type == PhotoType::kRaw) {
    facts.FileType = kRawFormat;
    return ReadRafParams(input, facts);
  }
  if (Is(head, "\x89PNG\r\n\x1A\n") && type == PhotoType::kPng) {
    facts.FileType = kPngFormat;
    return ReadPngParams(input, facts);
  }
  if (Is(head, "RIFF") && Is(head, "WEBP", 8) && type == PhotoType::kWebp) {
    facts.FileType = kWebpFormat;
    return ReadWebpParams(input, facts);
  }
  // A raw file gets here only when neither signature above matched.
  if (type == PhotoType::kHeif || type == PhotoType::kRaw || type == PhotoType::kVideo) {
    return ReadBmffParams(input, type, facts);
  }
  return false;
}

}  // namespace kestrova
