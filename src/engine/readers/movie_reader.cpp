#include <optional>

#include "engine/readers/bmff_box.h"
#include "engine/readers/exif_tags.h"
#include "engine/readers/format_detect.h"
#include "engine/readers/jpeg_input.h"
#include "engine/readers/movie_date.h"
#include "engine/readers/other_type_readers.h"
#include "engine/readers/tiff_fields.h"
#include "engine/readers/xmp_date.h"

namespace kestrova {
namespace {

constexpr std::string_view kCreationDateKey = "com.apple.quicktime.creationdate";
constexpr std::string_view kLocationKey = "com.apple.quicktime.location.ISO6709";
// What ties a Live Photo's video to its picture.
constexpr std::string_view kContentIdentifierKey = "com.apple.quicktime.content.identifier";
// Canon's box in a CR3 movie box that holds the TIFF blocks of the picture.
constexpr std::string_view kCanonUuid =
    "\x85\xC0\xB6\x87\x82\x0F\x11\xE0\x81\x11\xF4\xCE\x46\x2B\x6A\x48";

// The value of the "mdta" key in a meta box's keys and ilst, as stored.
std::optional<std::string_view> KeyedValue(std::string_view metaBody, std::string_view key) {
  const std::string_view children = MetaChildren(metaBody);
  const std::optional<BmffBox> keys = FindBmffBox(children, "keys");
  const std::optional<BmffBox> ilst = FindBmffBox(children, "ilst");
  if (!keys || !ilst) return std::nullopt;
  const uint64_t count = BigEndianAt(keys->Body, 4, 4);
  uint64_t at = 8;
  uint64_t index = 0;
  for (uint64_t i = 1; i <= count && at + 8 <= keys->Body.size(); ++i) {
    const uint64_t size = BigEndianAt(keys->Body, at, 4);
    if (size < 8 || at + size > keys->Body.size()) break;
    if (keys->Body.substr(at + 8, size - 8) == key) {
      index = i;
      break;
    }
    at += size;
  }
  if (index == 0) return std::nullopt;
  BmffBoxList items(ilst->Body);
  while (const std::optional<BmffBox> item = items.Next()) {
    if (BigEndianAt(item->Type, 0, 4) != index) continue;
    const std::optional<BmffBox> data = FindBmffBox(item->Body, "data");
    // Type indicator and locale, then the value.
    if (data && data->Body.size() > 8) return data->Body.substr(8);
  }
  return std::nullopt;
}

// The value of a key of moov/meta, else of moov/udta/meta.
std::optional<std::string_view> MovieKeyValue(std::string_view moov, std::string_view key) {
  std::optional<std::string_view> value;
  if (const std::optional<BmffBox> meta = FindBmffBox(moov, "meta")) {
    value = KeyedValue(meta->Body, key);
  }
  if (const std::optional<BmffBox> udta = FindBmffBox(moov, "udta"); !value && udta) {
    if (const std::optional<BmffBox> meta = FindBmffBox(udta->Body, "meta")) {
      value = KeyedValue(meta->Body, key);
    }
  }
  return value;
}

// The phone's location key, else the "\xA9xyz" text of moov/udta (after its 16-bit
// length and language).
std::optional<GeoPosition> MoviePosition(std::string_view moov) {
  if (const std::optional<std::string_view> value = MovieKeyValue(moov, kLocationKey)) {
    if (const std::optional<GeoPosition> position = PositionFromIso6709(*value)) return position;
  }
  const std::optional<BmffBox> udta = FindBmffBox(moov, "udta");
  const std::optional<BmffBox> xyz = udta ? FindBmffBox(udta->Body, "\xA9xyz") : std::nullopt;
  if (!xyz || xyz->Body.size() < 4) return std::nullopt;
  const auto length = static_cast<size_t>(BigEndianAt(xyz->Body, 0, 2));
  return PositionFromIso6709(xyz->Body.substr(4, length));
}

// The content identifier, as text up to a zero byte; kept short, as identifiers are.
std::string ContentIdentifier(std::string_view moov) {
  constexpr size_t kLongest = 256;
  const std::optional<std::string_view> value = MovieKeyValue(moov, kContentIdentifierKey);
  if (!value) return {};
  const std::string_view text = value->substr(0, value->find('\0'));
  return text.size() > kLongest ? std::string() : std::string(text);
}

std::optional<std::string> HeaderCreationDate(std::string_view moov) {
  const std::optional<BmffBox> mvhd = FindBmffBox(moov, "mvhd");
  if (!mvhd) return std::nullopt;
  const bool wide = BigEndianAt(mvhd->Body, 0, 1) == 1;
  return ExifDateFromMovieTime(BigEndianAt(mvhd->Body, 4, wide ? 8 : 4));
}

std::optional<int64_t> HeaderUtcSeconds(std::string_view moov) {
  const std::optional<BmffBox> mvhd = FindBmffBox(moov, "mvhd");
  if (!mvhd) return std::nullopt;
  const bool wide = BigEndianAt(mvhd->Body, 0, 1) == 1;
  return UtcSecondsFromMovieTime(BigEndianAt(mvhd->Body, 4, wide ? 8 : 4));
}

// The track header's size (16.16 fixed point) of the first video track.
void TakeVideoSize(std::string_view moov, PhotoFacts& facts) {
  BmffBoxList boxes(moov);
  while (const std::optional<BmffBox> trak = boxes.Next()) {
    if (trak->Type != "trak") continue;
    const std::optional<BmffBox> mdia = FindBmffBox(trak->Body, "mdia");
    const std::optional<BmffBox> hdlr = mdia ? FindBmffBox(mdia->Body, "hdlr") : std::nullopt;
    const std::optional<BmffBox> tkhd = FindBmffBox(trak->Body, "tkhd");
    if (!hdlr || !tkhd || hdlr->Body.substr(std::min<size_t>(8, hdlr->Body.size()), 4) != "vide") {
      continue;
    }
    const uint64_t at = BigEndianAt(tkhd->Body, 0, 1) == 1 ? 88 : 76;
    const auto width = static_cast<int32_t>(BigEndianAt(tkhd->Body, at, 4) >> 16);
    const auto height = static_cast<int32_t>(BigEndianAt(tkhd->Body, at + 4, 4) >> 16);
    if (width > 0 && height > 0) {
      facts.Width = width;
      facts.Height = height;
      return;
    }
  }
}

}  // namespace

bool ReadMovieBox(std::string_view moovBody, std::string_view xmp, PhotoFacts& facts) {
  if (xmp.empty()) {
    if (const std::optional<BmffBox> udta = FindBmffBox(moovBody, "udta")) {
      if (const std::optional<BmffBox> box = FindBmffBox(udta->Body, "XMP_")) xmp = box->Body;
    }
  }
  const std::optional<std::string_view> phoneDate = MovieKeyValue(moovBody, kCreationDateKey);
  if (std::optional<std::string> date =
          phoneDate ? ExifDateFromQuickTime(*phoneDate) : std::nullopt) {
    facts.Taken = std::move(*date);
    facts.DateFrom = DateSource::kQuickTime;
    facts.TakenUtcSeconds = UtcSecondsFromQuickTime(*phoneDate);
  } else {
    TakeXmpDate(xmp, false, facts);
    std::optional<std::string> header;
    if (facts.DateFrom != DateSource::kXmp && (header = HeaderCreationDate(moovBody))) {
      facts.Taken = std::move(*header);
      facts.DateFrom = DateSource::kMovieHeader;
      facts.TakenUtcSeconds = HeaderUtcSeconds(moovBody);
    }
  }
  facts.Position = MoviePosition(moovBody);
  TakeVideoSize(moovBody, facts);
  facts.ContentId = ContentIdentifier(moovBody);
  return true;
}

// CR3: the "CMT1" block is IFD0 (make, model, date), "CMT2" the Exif IFD on its own.
bool ReadCr3Movie(std::string_view moovBody, PhotoFacts& facts) {
  BmffBoxList boxes(moovBody);
  while (const std::optional<BmffBox> box = boxes.Next()) {
    if (box->Type != "uuid" || !box->Body.starts_with(kCanonUuid)) continue;
    const std::string_view children = box->Body.substr(kCanonUuid.size());
    const std::optional<BmffBox> cmt1 = FindBmffBox(children, "CMT1");
    const std::optional<BmffBox> cmt2 = FindBmffBox(children, "CMT2");
    if (!cmt1 && !cmt2) return false;
    ExifTexts texts = cmt1 ? ReadTiffTexts(cmt1->Body) : ExifTexts();
    if (cmt2) {
      texts.DateTimeOriginal = ReadFirstIfdText(cmt2->Body, kDateTimeOriginal);
      texts.OffsetTime = ReadFirstIfdText(cmt2->Body, kOffsetTime);
      texts.OffsetTimeOriginal = ReadFirstIfdText(cmt2->Body, kOffsetTimeOriginal);
      const auto width = static_cast<int32_t>(ReadFirstIfdInteger(cmt2->Body, kPixelXDimension));
      const auto height = static_cast<int32_t>(ReadFirstIfdInteger(cmt2->Body, kPixelYDimension));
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
  if (!boxes.Bmff) return false;
  if (type == PhotoType::kHeif) {
    facts.FileType = kHeifFormat;
    return !boxes.Meta.empty() && ReadHeifMeta(boxes.Meta, input, facts);
  }
  if (type == PhotoType::kRaw) {
    facts.FileType = kRawFormat;
    return ReadCr3Movie(boxes.Moov, facts);
  }
  facts.FileType = kVideoFormat;
  return !boxes.Moov.empty() && ReadMovieBox(boxes.Moov, boxes.Xmp, facts);
}

}  // namespace kestrova
