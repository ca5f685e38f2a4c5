#include "cli/output_text.h"

#include <cstdio>

#include "platform/path_codec.h"

namespace kestrova {
namespace {

void AppendEscape(std::string& out, const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

}  // namespace

std::string Printable(const QString& text) {
  const std::string bytes = PathToNative(text);
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      AppendEscape(out, "\\x%02X", byte);
    } else {
      out += c;
    }
  }
  return out;
}

std::string JsonString(const QString& text) {
  std::string out = "\"";
  out.reserve(static_cast<size_t>(text.size()) + 2);
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit == u'"' || unit == u'\\') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit >= 0x20 && unit < 0x7F) {
      out += static_cast<char>(unit);
    } else if (unit == u'\n') {
      out += "\\n";
    } else if (unit == u'\t') {
      out += "\\t";
    } else {
      AppendEscape(out, "\\u%04X", unit);
    }
  }
  out += '"';
  return out;
}

}  // namespace kestrova
