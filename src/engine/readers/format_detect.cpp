#include "engine/readers/format_detect.h"

#include <array>
#include <cstring>

#include "engine/readers/jpeg_input.h"

namespace kestrova {
namespace {

constexpr size_t kProbeBytes = 512;

struct FormatEntry {
  int Code;
  const char* Name;
  const char* Extensions;  // upper case, ";" between them
};

constexpr std::array<FormatEntry, 15> kFormatTable = {{
    {kTiffFormat, "TIFF Bitmap", "TIF;TIFF;FAX;G3N;G3F"},
    {kGifFormat, "CompuServe Bitmap", "GIF"},
    {kJpegFormat, "JPEG Bitmap", "JPG;JPEG;JPE;JIF"},
    {kPcxFormat, "PaintBrush", "PCX"},
    {kBmpFormat, "Windows Bitmap", "BMP;DIB;RLE"},
    {kIconFormat, "Windows Icon", "ICO"},
    {kCursorFormat, "Windows Cursor", "CUR"},
    {kPngFormat, "Portable Network Graphics", "PNG"},
    {kDicomFormat, "DICOM Bitmap", "DCM;DIC;DICOM"},
    {kPsdFormat, "Photoshop Document", "PSD;PSB"},
    {kPdfFormat, "Portable Document Format", "PDF"},
    {kWebpFormat, "WebP", "WEBP"},
    {kHeifFormat, "HEIF/AVIF", "HEIC;HEIF;AVIF;HIF"},
    {kJpeg2000Format, "JPEG 2000", "JP2;J2K;JPF;JPX;J2C"},
    {kJpegXlFormat, "JPEG XL", "JXL"},
}};

bool StartsWith(std::span<const uint8_t> head, size_t at, std::string_view magic) {
  return head.size() >= at + magic.size() &&
         std::memcmp(head.data() + at, magic.data(), magic.size()) == 0;
}

uint32_t LittleEndian32(std::span<const uint8_t> head, size_t at) {
  return head[at] | (head[at + 1] << 8) | (head[at + 2] << 16) |
         (static_cast<uint32_t>(head[at + 3]) << 24);
}

bool IsBmp(std::span<const uint8_t> head) {
  if (!StartsWith(head, 0, std::string_view("BM")) || head.size() < 18) return false;
  // "BM" alone is too weak a sign; the info header size must be one of the known ones.
  switch (LittleEndian32(head, 14)) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
      return true;
    default:
      return false;
  }
}

bool IsPcx(std::span<const uint8_t> head) {
  if (head.size() < 4 || head[0] != 0x0A || head[2] != 1) return false;
  const uint8_t version = head[1];
  const uint8_t bits = head[3];
  return (version == 0 || (version >= 2 && version <= 5)) &&
         (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

// Windows icon (type 1) or cursor (type 2): reserved 0, type, a non-zero image count.
int IconKind(std::span<const uint8_t> head) {
  if (head.size() < 6 || head[0] != 0 || head[1] != 0 || head[3] != 0) return kNoFormat;
  if (head[4] == 0 && head[5] == 0) return kNoFormat;
  if (head[2] == 1) return kIconFormat;
  if (head[2] == 2) return kCursorFormat;
  return kNoFormat;
}

char AsciiUpper(char16_t c) {
  return static_cast<char>(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c);
}

bool ListHolds(const char* list, const QString& extension) {
  std::string_view rest(list);
  while (!rest.empty()) {
    const size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view entry = rest.substr(0, end);
    if (entry.size() == static_cast<size_t>(extension.size())) {
      bool same = true;
      for (size_t i = 0; i < entry.size() && same; ++i) {
        const char16_t c = extension[static_cast<qsizetype>(i)].unicode();
        same = c < 0x80 && AsciiUpper(c) == entry[i];
      }
      if (same) return true;
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

int Combined(int content, const QString& path) {
  if (content == kNoFormat) return kNoFormat;
  const int name = NameFormatCode(path);
  return name == content ? content : kNoFormat;
}

}  // namespace

int OtherFormatCode(std::span<const uint8_t> head) {
  using namespace std::string_view_literals;
  if (StartsWith(head, 0, "II*\0"sv) || StartsWith(head, 0, "MM\0*"sv) ||
      StartsWith(head, 0, "II+\0"sv) || StartsWith(head, 0, "MM\0+"sv)) {
    return kTiffFormat;
  }
  if (StartsWith(head, 0, "GIF87a"sv) || StartsWith(head, 0, "GIF89a"sv)) return kGifFormat;
  if (StartsWith(head, 0, "\x89PNG\r\n\x1A\n"sv)) return kPngFormat;
  if (IsBmp(head)) return kBmpFormat;
  if (IsPcx(head)) return kPcxFormat;
  if (const int icon = IconKind(head)) return icon;
  if (StartsWith(head, 128, "DICM"sv)) return kDicomFormat;
  if (StartsWith(head, 0, "8BPS"sv)) return kPsdFormat;
  if (StartsWith(head, 0, "%PDF-"sv)) return kPdfFormat;
  if (StartsWith(head, 0, "RIFF"sv) && StartsWith(head, 8, "WEBP"sv)) return kWebpFormat;
  if (StartsWith(head, 4, "ftyp"sv)) return kHeifFormat;
  if (StartsWith(head, 0, "\0\0\0\x0CjP  \r\n\x87\n"sv) ||
      StartsWith(head, 0, "\xFF\x4F\xFF\x51"sv)) {
    return kJpeg2000Format;
  }
  if (StartsWith(head, 0, "\xFF\x0A"sv) || StartsWith(head, 0, "\0\0\0\x0CJXL \r\n\x87\n"sv)) {
    return kJpegXlFormat;
  }
  return kNoFormat;
}

int ContentFormatCode(PhotoInput& input) {
  std::array<uint8_t, kProbeBytes> head;
  const std::span<const uint8_t> bytes(head.data(), input.ReadHead(head.data(), head.size()));
  if (const int other = OtherFormatCode(bytes)) return other;
  return FindJpegStart(bytes) ? kJpegFormat : kNoFormat;
}

int NameFormatCode(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  const qsizetype dot = path.lastIndexOf(u'.');
  if (dot < 0 || dot < slash) return kNoFormat;
  const QString extension = path.mid(dot + 1);
  for (const FormatEntry& format : kFormatTable) {
    if (ListHolds(format.Extensions, extension)) return format.Code;
  }
  return kNoFormat;
}

int DetectFileFormat(const QString& path) {
  if (path.isEmpty()) return kNoFormat;
  std::optional<PhotoInput> input = OpenPhotoFile(path);
  return input ? DetectFileFormat(path, *input) : kNoFormat;
}

int DetectFileFormat(const QString& name, PhotoInput& input) {
  return Combined(ContentFormatCode(input), name);
}

int DetectFileFormat(const QString& name, std::string_view bytes) {
  PhotoInput input(bytes);
  return Combined(ContentFormatCode(input), name);
}

}  // namespace kestrova
