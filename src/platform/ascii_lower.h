#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// The text with A to Z in lower case and every other byte as it was: how names and
// extensions are matched without regard to case, whatever the locale, and with names
// that are not UTF-8 kept as they are.
inline std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace kestrova
