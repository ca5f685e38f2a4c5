#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/readers/photo_facts.h"

namespace kestrova {

// The texts the program takes from a TIFF block: Model and DateTime of IFD0, and
// DateTimeOriginal with the two offsets of the Exif IFD. All empty when the block has no
// readable structure.
struct ExifTexts {
  std::string Model;
  std::string DateTime;
  std::string DateTimeOriginal;
  std::string OffsetTime;          // of DateTime
  std::string OffsetTimeOriginal;  // of DateTimeOriginal
  // Apple's maker note tag 0x0011: the identifier a Live Photo's picture and video share.
  std::string ContentId;
};

// Reads a TIFF block (the bytes of an Exif APP1 payload after its 6-byte header), in
// either byte order; never reads outside it.
ExifTexts ReadTiffBlock(std::string_view tiff);

// Minutes from an EXIF offset text "+HH:MM" or "-HH:MM"; none for any other text, such as
// the blanks and colons of an unknown offset.
std::optional<int> UtcOffsetMinutes(std::string_view text);

// The texts into the facts, replacing what they held: DateTimeOriginal, else DateTime, with
// its offset, the model and the content identifier.
void TakeExifTexts(ExifTexts texts, PhotoFacts& facts);

// Takes an APP1 payload that begins with "Exif" and a zero byte: its texts go into the
// facts, even when the TIFF block cannot be read (then they are empty). Returns whether the
// payload was taken; anything else leaves the facts untouched.
bool LoadExifBlock(std::string_view payload, PhotoFacts& facts);

}  // namespace kestrova
