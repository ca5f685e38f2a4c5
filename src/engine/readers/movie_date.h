#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// A QuickTime creation date such as "2024-05-01T14:03:22+0200" as "2024:05:01 14:03:22":
// the local time of the picture, as the offset says it was taken there. A date in UTC
// ("Z") is shown in the machine's time zone, like the movie header's. nullopt when the
// text is not such a date.
std::optional<std::string> ExifDateFromQuickTime(std::string_view text);

// The movie header's creation time (seconds since 1904 in UTC) in the machine's time
// zone; nullopt for 0 or a time before 1970, which cameras write when they know no date.
std::optional<std::string> ExifDateFromMovieTime(uint64_t secondsSince1904);

}  // namespace kestrova
