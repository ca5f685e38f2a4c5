#include <optional>

#include "engine/readers/bmff_box.h"
#include "engine/readers/format_detect.h"
#include "engine/readers/jpeg_input.h"
#include "engine/readers/movie_date.h"
#include "engine/readers/other_type_readers.h"
#include "engine/readers/tiff_fields.h"
#include "engine/readers/xmp_date.h"

namespace kestrova {
namespace {

constexpr std::string_view kCreationDateKey = "com.apple.quicktime.creationdate";
// Canon's box in a CR3 movie box that holds the TIFF blocks of the picture.
constexpr std::string_view kCanonUuid =
    "\x85\xC0\xB6\x87\x82\x0F\x11\xE0\x81\x11\xF4\xCE\x46\x2B\x6A\x48";
constexpr uint16_t kDateTimeOriginal = 0x9003;
constexpr uint16_t kOffsetTime = 0x9010;
constexpr uint16_t kOffsetTimeOriginal = 0x9011;
constexpr uint16_t kPixelXDimension = 0xA002;
constexpr uint16_t kPixelYDimension = 0xA003;

// The value of the "mdta" key in a meta box's keys and ilst, as stored.
std::optional<std::string_view> KeyedValue(std::string_view meta_body, std::string_view key) {
  const std::string_view children = MetaChildren(meta_body);
  const std::optional<BmffBox> keys = FindBmffBox(children, "keys");
  const std::optional<BmffBox> ilst = FindBmffBox(children, "ilst");
  if (!keys || !ilst) return std::nullopt;
  const uint64_t count = BigEndianAt(keys->body, 4, 4);
  uint64_t at = 8;
  uint64_t index = 0;
  for (uint64_t i = 1; i <= count && at + 8 <= keys->body.size(); ++i) {
    const uint64_t size = BigEndianAt(keys->body, at, 4);
    if (size < 8 || at + size > keys->body.size()) break;
    if (keys->body.substr(at + 8, size - 8) == key) {
      index = i;
      break;
    }
    at += size;
  }
  if (index == 0) return std::nullopt;
  BmffBoxList items(ilst->body);
  while (const std::optional<BmffBox> item = items.Next()) {
    if (BigEndianAt(item->type, 0, 4) != index) continue;
    const std::optional<BmffBox> data = FindBmffBox(item->body, "data");
    // Type indicator and locale, then the value.
    if (data && data->body.size() > 8) return data->body.substr(8);
  }
  return std::nullopt;
}

std::optional<std::string> PhoneCreationDate(std::string_view moov) {
  std::optional<std::string_view> value;
  if (const std::optional<BmffBox> meta = FindBmffBox(moov, "meta")) {
    value = KeyedValue(meta->body, kCreationDateKey);
  }
  if (const std::optional<BmffBox> udta = FindBmffBox(moov, "udta"); !value && udta) {
    if (const std::optional<BmffBox> meta = FindBmffBox(udta->body, "meta")) {
      value = KeyedValue(meta->body, kCreationDateKey);
    }
  }
  return value ? ExifDateFromQuickTime(*value) : std::nullopt;
}

std::optional<std::string> HeaderCreationDate(std::string_view moov) {
  const std::optional<BmffBox> mvhd = FindBmffBox(moov, "mvhd");
  if (!mvhd) return std::nullopt;
  const bool wide = BigEndianAt(mvhd->body, 0, 1) == 1;
  return ExifDateFromMovieTime(BigEndianAt(mvhd->body, 4, wide ? 8 : 4));
}

// The track header's size (16.16 fixed point) of the first video track.
void TakeVideoSize(std::string_view moov, PhotoFacts& facts) {
  BmffBoxList boxes(moov);
  while (const std::optional<BmffBox> trak = boxes.Next()) {
    if (trak->type != "trak") continue;
    const std::optional<BmffBox> mdia = FindBmffBox(trak->body, "mdia");
    const std::optional<BmffBox> hdlr = mdia ? FindBmffBox(mdia->body, "hdlr") : std::nullopt;
    const std::optional<BmffBox> tkhd = FindBmffBox(trak->body, "tkhd");
    if (!hdlr || !tkhd || hdlr->body.substr(std::min<size_t>(8, hdlr->body.size()), 4) != "vide") {
      continue;
    }
    const uint64_t at = BigEndianAt(tkhd->body, 0, 1) == 1 ? 88 : 76;
    const auto width = static_cast<int32_t>(BigEndianAt(tkhd->body, at, 4) >> 16);
    const auto height = static_cast<int32_t>(BigEndianAt(tkhd->body, at + 4, 4) >> 16);
    if (width > 0 && height > 0) {
      facts.Width = width;
      facts.Height = height;
      return;
    }
  }
}

}  // namespace

bool ReadMovieBox(std::string_view moov_body, std::string_view xmp, PhotoFacts& facts) {
  if (xmp.empty()) {
    if (const std::optional<BmffBox> udta = FindBmffBox(moov_body, "udta")) {
      if (const std::optional<BmffBox> box = FindBmffBox(udta->body, "XMP_")) xmp = box->body;
    }
  }
  if (std::optional<std::string> date = PhoneCreationDate(moov_body)) {
    facts.Taken = std::move(*date);
    facts.DateFrom = DateSource::kQuickTime;
  } else {
    TakeXmpDate(xmp, false, facts);
    std::optional<std::string> header;
    if (facts.DateFrom != DateSource::kXmp && (header = HeaderCreationDate(moov_body))) {
      facts.Taken = std::move(*header);
      facts.DateFrom = DateSource::kMovieHeader;
    }
  }
  TakeVideoSize(moov_body, facts);
  return true;
}

// CR3: the "CMT1" block is IFD0 (make, model, date), "CMT2" the Exif IFD on its own.
bool ReadCr3Movie(std::string_view moov_body, PhotoFacts& facts) {
  BmffBoxList boxes(moov_body);
  while (const std::optional<BmffBox> box = boxes.Next()) {
    if (box->type != "uuid" || !box->body.starts_with(kCanonUuid)) continue;
    const std::string_view children = box->body.substr(kCanonUuid.size());
    const std::optional<BmffBox> cmt1 = FindBmffBox(children, "CMT1");
    const std::optional<BmffBox> cmt2 = FindBmffBox(children, "CMT2");
    if (!cmt1 && !cmt2) return false;
    ExifTexts texts = cmt1 ? ReadTiffTexts(cmt1->body) : ExifTexts();
    if (cmt2) {
      texts.date_time_original = ReadFirstIfdText(cmt2->body, kDateTimeOriginal);
      texts.offset_time = ReadFirstIfdText(cmt2->body, kOffsetTime);
      texts.offset_time_original = ReadFirstIfdText(cmt2->body, kOffsetTimeOriginal);
      const auto width = static_cast<int32_t>(ReadFirstIfdInteger(cmt2->body, kPixelXDimension));
      const auto height = static_cast<int32_t>(ReadFirstIfdInteger(cmt2->body, kPixelYDimension));
      if (width > 0 && height > 0) {
        facts.Width = width;
        facts.Height = height;
      }
    }
    TakeExifTexts(std::move(texts), facts);
    return true;
  }
  return false;
}

bool ReadBmffParams(PhotoInput& input, PhotoType type, PhotoFacts& facts) {
  const TopLevelBoxes boxes = ReadTopLevelBoxes(input);
  if (!boxes.bmff) return false;
  if (type == PhotoType::kHeif) {
    facts.FileType = kHeifFormat;
    return !boxes.meta.empty() && ReadHeifMeta(boxes.meta, input, facts);
  }
  if (type == PhotoType::kRaw) {
    facts.FileType = kRawFormat;
    return ReadCr3Movie(boxes.moov, facts);
  }
  facts.FileType = kVideoFormat;
  return !boxes.moov.empty() && ReadMovieBox(boxes.moov, boxes.xmp, facts);
}

}  // namespace kestrova
