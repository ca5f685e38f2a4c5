#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/readers/photo_facts.h"

namespace kestrova {

// A QuickTime creation date such as "2024-05-01T14:03:22+0200" as "2024:05:01 14:03:22":
// the local time of the picture, as the offset says it was taken there. A date in UTC
// ("Z") is shown in the machine's time zone, like the movie header's. nullopt when the
// text is not such a date.
std::optional<std::string> ExifDateFromQuickTime(std::string_view text);

// The movie header's creation time (seconds since 1904 in UTC) in the machine's time
// zone; nullopt for 0 or a time before 1970, which cameras write when they know no date.
std::optional<std::string> ExifDateFromMovieTime(uint64_t secondsSince1904);

// The seconds since 1970 of a QuickTime creation date in UTC ("Z"); nullopt for a date
// with an offset of its own, or none.
std::optional<int64_t> UtcSecondsFromQuickTime(std::string_view text);

// The movie header's creation time as seconds since 1970, under the same rule as
// ExifDateFromMovieTime.
std::optional<int64_t> UtcSecondsFromMovieTime(uint64_t secondsSince1904);

// The position of an ISO 6709 text as phones and cameras write it: latitude and longitude
// with their signs, each in degrees (+DD.DDDD, +DDD.DDDD), degrees and minutes (+DDMM.MM,
// +DDDMM.MM) or degrees, minutes and seconds (+DDMMSS.S, +DDDMMSS.S), then optionally an
// altitude and "/". Leading bytes of a "\xA9xyz" box (length and language) are the
// caller's to skip. None when malformed or not valid (see ValidPosition).
std::optional<GeoPosition> PositionFromIso6709(std::string_view text);

}  // namespace kestrova
