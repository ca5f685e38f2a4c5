#include "engine/journal/journal_line.h"

#include <cstdint>

namespace kestrova {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The length of the valid UTF-8 sequence that starts text[i], or 0.
size_t Utf8Length(std::string_view text, size_t i) {
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
  const uint8_t lead = byte(i);
  size_t length = 0;
  uint32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fU;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fU;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0U) != 0x80) return 0;
    code = (code << 6U) | (byte(i + k) & 0x3fU);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  if (overlong || surrogate || code > 0x10ffff) return 0;
  return length;
}

bool Plain(uint8_t byte) { return byte >= 0x20 && byte < 0x7f && byte != '\\'; }

void AppendField(std::string& line, std::string_view field) {
  for (size_t i = 0; i < field.size();) {
    const auto byte = static_cast<uint8_t>(field[i]);
    if (Plain(byte)) {
      // Most of a path is plain text: taken as one piece.
      size_t end = i + 1;
      while (end < field.size() && Plain(static_cast<uint8_t>(field[end]))) ++end;
      line.append(field.substr(i, end - i));
      i = end;
    } else if (byte == '\\') {
      line += "\\\\";
      ++i;
    } else if (const size_t length = byte >= 0x80 ? Utf8Length(field, i) : 0; length > 0) {
      line.append(field.substr(i, length));
      i += length;
    } else {
      line += "\\x";
      line += kHexDigits[byte >> 4U];
      line += kHexDigits[byte & 0x0fU];
      ++i;
    }
  }
}

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

}  // namespace

void AppendJournalLine(std::string& out, std::span<const std::string_view> fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += '\t';
    AppendField(out, fields[i]);
  }
  out += '\n';
}

std::string JournalLine(std::span<const std::string_view> fields) {
  std::string line;
  AppendJournalLine(line, fields);
  return line;
}

std::optional<std::vector<std::string>> JournalFields(std::string_view line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\') {
      if (i + 1 < line.size() && line[i + 1] == '\\') {
        fields.back() += '\\';
        i += 1;
        continue;
      }
      if (i + 3 >= line.size() || line[i + 1] != 'x') return std::nullopt;
      const int high = HexValue(line[i + 2]);
      const int low = HexValue(line[i + 3]);
      if (high < 0 || low < 0) return std::nullopt;
      fields.back() += static_cast<char>(high * 16 + low);
      i += 3;
    } else if (static_cast<uint8_t>(c) < 0x20 || c == 0x7f) {
      return std::nullopt;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<std::string_view> WholeLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace kestrova
