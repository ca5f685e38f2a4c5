#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// A byte, or a text, with A to Z in lower case and every other byte as it was: how names
// and extensions are matched without regard to case, whatever the locale, and with names
// that are not UTF-8 kept as they are.
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

}  // namespace kestrova
