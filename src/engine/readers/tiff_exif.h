#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/readers/photo_facts.h"
#include "engine/readers/tiff_ifd.h"

namespace kestrova {

// The texts the program takes from a TIFF block: Model and DateTime of IFD0, and
// DateTimeOriginal with the two offsets of the Exif IFD; and the position of the GPS IFD.
// All empty when the block has no readable structure.
struct ExifTexts {
  std::string Model;
  std::string DateTime;
  std::string DateTimeOriginal;
  std::string OffsetTime;          // of DateTime
  std::string OffsetTimeOriginal;  // of DateTimeOriginal
  std::optional<GeoPosition> Position{};
  // Apple's maker note tag 0x0011: the identifier a Live Photo's picture and video share.
  std::string ContentId;
};

// Reads a TIFF block (the bytes of an Exif APP1 payload after its 6-byte header), in
// either byte order; never reads outside it.
ExifTexts ReadTiffBlock(std::string_view tiff);

// The position of a GPS IFD that IFD0 points to (tag 0x8825): GPSLatitudeRef "N" or "S",
// GPSLatitude, GPSLongitudeRef "E" or "W", GPSLongitude, the two numbers as up to three
// RATIONALs (degrees, minutes, seconds) of any denominator. None when any of the four is
// missing, of another type, lies past the end of the block, has a zero denominator, or
// the position is not valid (see ValidPosition).
std::optional<GeoPosition> ReadGpsPosition(const TiffBlock& block, const TiffIfd& ifd0);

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
