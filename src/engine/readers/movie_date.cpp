#include "engine/readers/movie_date.h"

#include <array>
#include <ctime>

namespace kestrova {
namespace {

constexpr uint64_t kSeconds1904To1970 = 2082844800;
// Far enough for any camera; keeps time_t and the year of struct tm in range.
constexpr uint64_t kLastSecond = uint64_t{253402300799};  // 9999-12-31 23:59:59 UTC

bool Digits(std::string_view text, size_t at, size_t n) {
  if (text.size() < at + n) return false;
  for (size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

int Number(std::string_view text, size_t at, size_t n) {
  int value = 0;
  for (size_t i = at; i < at + n; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

std::optional<std::string> LocalText(time_t utc) {
  std::tm local{};
  if (localtime_r(&utc, &local) == nullptr) return std::nullopt;
  std::array<char, 32> text{};
  const size_t n = std::strftime(text.data(), text.size(), "%Y:%m:%d %H:%M:%S", &local);
  if (n != 19) return std::nullopt;
  return std::string(text.data(), n);
}

// The end of the date and time of a QuickTime date, after any fractions of a second;
// 0 when the text is no such date.
size_t QuickTimeZoneAt(std::string_view text) {
  if (!Digits(text, 0, 4) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2) ||
      text[7] != '-' || !Digits(text, 8, 2) || (text[10] != 'T' && text[10] != ' ') ||
      !Digits(text, 11, 2) || text[13] != ':' || !Digits(text, 14, 2) || text[16] != ':' ||
      !Digits(text, 17, 2)) {
    return 0;
  }
  size_t zone = 19;
  if (zone < text.size() && text[zone] == '.') {
    ++zone;
    while (zone < text.size() && text[zone] >= '0' && text[zone] <= '9') ++zone;
  }
  return zone;
}

time_t UtcOf(std::string_view text) {
  std::tm utc{};
  utc.tm_year = Number(text, 0, 4) - 1900;
  utc.tm_mon = Number(text, 5, 2) - 1;
  utc.tm_mday = Number(text, 8, 2);
  utc.tm_hour = Number(text, 11, 2);
  utc.tm_min = Number(text, 14, 2);
  utc.tm_sec = Number(text, 17, 2);
  return timegm(&utc);
}

// One ISO 6709 number from `at`: a sign, `degreeDigits` digits of degrees and 0, 2 or 4
// more of minutes and seconds, then an optional fraction of the last. Moves `at` past it.
std::optional<double> Iso6709Number(std::string_view text, size_t& at, size_t degreeDigits) {
  if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
  const bool negative = text[at] == '-';
  size_t end = ++at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  const size_t digits = end - at;
  if (digits != degreeDigits && digits != degreeDigits + 2 && digits != degreeDigits + 4) {
    return std::nullopt;
  }
  double fraction = 0;
  if (end < text.size() && text[end] == '.') {
    double unit = 0.1;
    size_t f = end + 1;
    for (; f < text.size() && text[f] >= '0' && text[f] <= '9'; ++f, unit /= 10) {
      fraction += (text[f] - '0') * unit;
    }
    if (f == end + 1) return std::nullopt;
    end = f;
  }
  double value = Number(text, at, degreeDigits);
  if (digits == degreeDigits) {
    value += fraction;
  } else {
    const int minutes = Number(text, at + degreeDigits, 2);
    if (minutes >= 60) return std::nullopt;
    if (digits == degreeDigits + 2) {
      value += (minutes + fraction) / 60;
    } else {
      const int seconds = Number(text, at + degreeDigits + 2, 2);
      if (seconds >= 60) return std::nullopt;
      value += minutes / 60.0 + (seconds + fraction) / 3600;
    }
  }
  at = end;
  return negative ? -value : value;
}

}  // namespace

std::optional<int64_t> UtcSecondsFromQuickTime(std::string_view text) {
  const size_t zone = QuickTimeZoneAt(text);
  if (zone == 0 || zone >= text.size() || text[zone] != 'Z') return std::nullopt;
  return static_cast<int64_t>(UtcOf(text));
}

std::optional<int64_t> UtcSecondsFromMovieTime(uint64_t secondsSince1904) {
  if (secondsSince1904 <= kSeconds1904To1970 ||
      secondsSince1904 - kSeconds1904To1970 > kLastSecond) {
    return std::nullopt;
  }
  return static_cast<int64_t>(secondsSince1904 - kSeconds1904To1970);
}

std::optional<GeoPosition> PositionFromIso6709(std::string_view text) {
  size_t at = 0;
  const std::optional<double> latitude = Iso6709Number(text, at, 2);
  if (!latitude) return std::nullopt;
  const std::optional<double> longitude = Iso6709Number(text, at, 3);
  if (!longitude) return std::nullopt;
  // What may follow: an altitude, a "CRS" part, "/", or the end (some write a zero byte).
  if (at < text.size() && text[at] != '+' && text[at] != '-' && text[at] != '/' &&
      text[at] != 'C' && text[at] != '\0') {
    return std::nullopt;
  }
  return ValidPosition(*latitude, *longitude);
}

std::optional<std::string> ExifDateFromQuickTime(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS, then fractions of a second, then Z, +HH:MM, +HHMM or nothing.
  const size_t zone = QuickTimeZoneAt(text);
  if (zone == 0) return std::nullopt;
  if (zone < text.size() && text[zone] == 'Z') return LocalText(UtcOf(text));
  std::string date(text.substr(0, 19));
  date[4] = date[7] = ':';
  date[10] = ' ';
  return date;
}

std::optional<std::string> ExifDateFromMovieTime(uint64_t secondsSince1904) {
  if (secondsSince1904 <= kSeconds1904To1970 ||
      secondsSince1904 - kSeconds1904To1970 > kLastSecond) {
    return std::nullopt;
  }
  return LocalText(static_cast<time_t>(secondsSince1904 - kSeconds1904To1970));
}

}  // namespace kestrova
