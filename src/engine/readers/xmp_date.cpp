#include "engine/readers/xmp_date.h"

#include <array>

namespace kestrova {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of the property `name` ("prefix:Name") at its first place in the packet that
// has one: an attribute name="value" or 'value', or an element <name>value</name> (its
// value up to the next "<").
std::optional<std::string_view> PropertyValue(std::string_view packet, std::string_view name) {
  for (size_t at = packet.find(name); at != std::string_view::npos;
       at = packet.find(name, at + 1)) {
    if (at == 0 || !(IsSpace(packet[at - 1]) || packet[at - 1] == '<')) continue;
    size_t end = at + name.size();
    if (packet[at - 1] == '<') {
      if (end >= packet.size() || packet[end] != '>') continue;
      const size_t close = packet.find('<', end + 1);
      if (close == std::string_view::npos) return std::nullopt;
      return packet.substr(end + 1, close - end - 1);
    }
    while (end < packet.size() && IsSpace(packet[end])) ++end;
    if (end >= packet.size() || packet[end] != '=') continue;
    ++end;
    while (end < packet.size() && IsSpace(packet[end])) ++end;
    if (end >= packet.size() || (packet[end] != '"' && packet[end] != '\'')) continue;
    const size_t close = packet.find(packet[end], end + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return packet.substr(end + 1, close - end - 1);
  }
  return std::nullopt;
}

// Digits at `at` of the shape, "D" for a digit and any other character for itself.
bool Fits(std::string_view text, size_t at, std::string_view shape) {
  if (at + shape.size() > text.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    const char c = text[at + i];
    if (shape[i] == 'D' ? !IsDigit(c) : c != shape[i]) return false;
  }
  return true;
}

int Number(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// An ISO 8601 date of XMP as EXIF writes it; none without a day, or for values out of
// range.
std::optional<XmpDate> ParseXmpDate(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (!Fits(text, 0, "DDDD-DD-DD")) return std::nullopt;
  const int month = Number(text, 5, 2);
  const int day = Number(text, 8, 2);
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  XmpDate date;
  date.Taken = std::string(text.substr(0, 10));
  date.Taken[4] = ':';
  date.Taken[7] = ':';
  if (text.size() == 10) return date;
  if (!Fits(text, 10, "TDD:DD")) return std::nullopt;
  std::string seconds = "00";
  size_t at = 16;
  if (Fits(text, at, ":DD")) {
    seconds = std::string(text.substr(at + 1, 2));
    at += 3;
    if (at < text.size() && text[at] == '.') {
      ++at;
      while (at < text.size() && IsDigit(text[at])) ++at;
    }
  }
  if (Number(text, 11, 2) > 23 || Number(text, 14, 2) > 59 || Number(seconds, 0, 2) > 59) {
    return std::nullopt;
  }
  const std::string_view zone = text.substr(at);
  if (zone == "Z") {
    date.UtcOffsetMinutes = 0;
  } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && Fits(zone, 1, "DD:DD")) {
    const int minutes = Number(zone, 1, 2) * 60 + Number(zone, 4, 2);
    if (Number(zone, 1, 2) > 23 || Number(zone, 4, 2) > 59) return std::nullopt;
    date.UtcOffsetMinutes = zone[0] == '-' ? -minutes : minutes;
  } else if (!zone.empty()) {
    return std::nullopt;
  }
  date.Taken += ' ';
  date.Taken += text.substr(11, 5);
  date.Taken += ':' + seconds;
  return date;
}

}  // namespace

std::optional<XmpDate> ReadXmpDate(std::string_view packet) {
  static constexpr std::array<std::string_view, 3> kOriginalDates = {
      "exif:DateTimeOriginal", "photoshop:DateCreated", "xmp:CreateDate"};
  packet = packet.substr(0, kMaxXmpBytes);
  for (const std::string_view name : kOriginalDates) {
    if (const std::optional<std::string_view> value = PropertyValue(packet, name)) {
      if (std::optional<XmpDate> date = ParseXmpDate(*value)) return date;
    }
  }
  return std::nullopt;
}

void TakeXmpDate(std::string_view packet, bool hasOriginalDate, PhotoFacts& facts) {
  if (hasOriginalDate || packet.empty()) return;
  std::optional<XmpDate> date = ReadXmpDate(packet);
  if (!date) return;
  facts.Taken = std::move(date->Taken);
  facts.UtcOffsetMinutes = date->UtcOffsetMinutes;
  facts.DateFrom = DateSource::kXmp;
}

}  // namespace kestrova
