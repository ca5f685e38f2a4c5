#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/readers/photo_facts.h"

namespace kestrova {

// The largest XMP packet read: packets of photos are a few kilobytes, of edited ones
// rarely more than some hundred.
inline constexpr size_t kMaxXmpBytes = size_t{1} << 20;

// The date an XMP packet gives for when the picture was taken, in EXIF form
// ("YYYY:MM:DD HH:MM:SS", "YYYY:MM:DD" for a date alone), with the offset from UTC it
// states.
struct XmpDate {
  std::string Taken;
  std::optional<int> UtcOffsetMinutes;
};

// exif:DateTimeOriginal, else photoshop:DateCreated, else xmp:CreateDate, written as an
// attribute or as an element, in the ISO 8601 forms of XMP ("2024-01-31T23:59:59",
// seconds, fractions and an offset or "Z" optional, or a date alone); none when the
// packet holds none of them with at least a day.
std::optional<XmpDate> ReadXmpDate(std::string_view packet);

// Takes the packet's date into facts whose date, if any, is not an original one (the
// Exif DateTime a program changes on each save): an original date from any block wins
// over a modification date from any block.
void TakeXmpDate(std::string_view packet, bool hasOriginalDate, PhotoFacts& facts);

}  // namespace kestrova
