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

}  // namespace

std::optional<std::string> ExifDateFromQuickTime(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS, then fractions of a second, then Z, +HH:MM, +HHMM or nothing.
  if (!Digits(text, 0, 4) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2) ||
      text[7] != '-' || !Digits(text, 8, 2) || (text[10] != 'T' && text[10] != ' ') ||
      !Digits(text, 11, 2) || text[13] != ':' || !Digits(text, 14, 2) || text[16] != ':' ||
      !Digits(text, 17, 2)) {
    return std::nullopt;
  }
  size_t zone = 19;
  if (zone < text.size() && text[zone] == '.') {
    ++zone;
    while (zone < text.size() && text[zone] >= '0' && text[zone] <= '9') ++zone;
  }
  if (zone < text.size() && text[zone] == 'Z') {
    std::tm utc{};
    utc.tm_year = Number(text, 0, 4) - 1900;
    utc.tm_mon = Number(text, 5, 2) - 1;
    utc.tm_mday = Number(text, 8, 2);
    utc.tm_hour = Number(text, 11, 2);
    utc.tm_min = Number(text, 14, 2);
    utc.tm_sec = Number(text, 17, 2);
    return LocalText(timegm(&utc));
  }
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
