#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova::test {

// Big-endian integers and ISO base media boxes, for fixtures of HEIF, MP4 and QuickTime
// files built in code.
inline std::string Big16(uint32_t value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

inline std::string Big32(uint32_t value) { return Big16(value >> 16) + Big16(value & 0xFFFFU); }

// A box of `type` (four characters) around `body`, with its 32-bit size in front.
inline std::string Box(std::string_view type, std::string_view body) {
  return Big32(static_cast<uint32_t>(body.size() + 8)) + std::string(type) + std::string(body);
}

}  // namespace kestrova::test
