#include "platform/path_codec.h"

namespace kestrova {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there do not form one.
size_t ValidUtf8Length(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  char32_t min = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, min = 0x80, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, min = 0x800, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, min = 0x10000, cp = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

QString PathFromNative(std::string_view bytes) {
  // Nearly every path is ASCII: its bytes need no look at their sequences.
  size_t valid = 0;
  while (valid < bytes.size() && static_cast<unsigned char>(bytes[valid]) < 0x80) ++valid;
  while (valid < bytes.size()) {
    const size_t length = ValidUtf8Length(bytes, valid);
    if (length == 0) break;
    valid += length;
  }
  if (valid == bytes.size()) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t length = ValidUtf8Length(bytes, i);
    if (length == 0) {
      out.append(QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i]))));
      ++i;
    } else {
      out.append(QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(length)));
      i += length;
    }
  }
  return out;
}

std::string PathToNative(const QString& path) {
  bool ascii = true;
  bool escaped = false;
  for (const QChar c : path) {
    ascii = ascii && c.unicode() < 0x80;
    escaped = escaped || c.isSurrogate();
  }
  // Nearly every path is ASCII: its bytes are its characters, made in one string.
  if (ascii) {
    std::string out(static_cast<size_t>(path.size()), '\0');
    for (qsizetype i = 0; i < path.size(); ++i) {
      out[static_cast<size_t>(i)] = static_cast<char>(path.at(i).unicode());
    }
    return out;
  }
  if (!escaped) return path.toStdString();
  std::string out;
  out.reserve(static_cast<size_t>(path.size()));
  const qsizetype n = path.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = path.at(i).unicode();
    if (c >= 0xDC80 && c <= 0xDCFF) {
      out.push_back(static_cast<char>(c - kEscapeBase));
    } else if (QChar::isHighSurrogate(c) && i + 1 < n && path.at(i + 1).isLowSurrogate()) {
      out += QString(path.mid(i, 2)).toStdString();
      ++i;
    } else if (QChar::isSurrogate(c)) {
      out += "\xEF\xBF\xBD";  // an unpaired surrogate that no decoding produced
    } else {
      out += QString(QChar(c)).toStdString();
    }
  }
  return out;
}

std::vector<std::string> PathsToNative(const QStringList& paths) {
  std::vector<std::string> native;
  native.reserve(static_cast<size_t>(paths.size()));
  for (const QString& path : paths) native.push_back(PathToNative(path));
  return native;
}

}  // namespace kestrova
