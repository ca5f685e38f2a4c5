#include "engine/naming/name_fitting.h"

#include <algorithm>

#include "platform/folder_separator.h"

namespace kestrova {

std::string WithPlainCharacters(std::string_view text) {
  std::string plain(text);
  for (char& c : plain) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == kFolderSeparator || byte < 0x20 || byte == 0x7F) c = '_';
  }
  return plain;
}

std::string CutAtCharacter(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  // A UTF-8 character is at most four bytes: step back over at most three continuation
  // bytes, so that a name of other bytes is cut where it is.
  size_t end = bytes;
  for (int step = 0; step < 3 && end > 0; ++step) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) break;
    --end;
  }
  if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) end = bytes;
  return std::string(text.substr(0, end));
}

std::string FittedBase(std::string_view base, std::string_view extension) {
  const size_t room = kNumberRoom + extension.size() + kSidecarRoom;
  return CutAtCharacter(base, kNameMax - std::min(room, kNameMax));
}

std::string FittedFolderName(std::string_view name) {
  if (name == "." || name == "..") return {};
  return CutAtCharacter(WithPlainCharacters(name), kNameMax);
}

}  // namespace kestrova
