#pragma once

#include <cstdint>

namespace kestrova {

// Tags of the Exif IFD that both the TIFF rules and a CR3 file's own Exif block are read
// for.
inline constexpr uint16_t kDateTimeOriginal = 0x9003;
inline constexpr uint16_t kOffsetTime = 0x9010;          // of DateTime
inline constexpr uint16_t kOffsetTimeOriginal = 0x9011;  // of DateTimeOriginal
inline constexpr uint16_t kPixelXDimension = 0xA002;
inline constexpr uint16_t kPixelYDimension = 0xA003;

}  // namespace kestrova
