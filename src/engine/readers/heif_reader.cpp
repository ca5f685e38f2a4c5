#include <map>
#include <optional>
#include <vector>

#include "engine/readers/bmff_box.h"
#include "engine/readers/jpeg_input.h"
#include "engine/readers/other_type_readers.h"
#include "engine/readers/xmp_date.h"

namespace kestrova {
namespace {

constexpr uint64_t kMaxExifBytes = uint64_t{4} << 20;
constexpr uint32_t kMaxEntries = 100000;
// An Exif item lies in one piece, or a few.
constexpr uint64_t kMaxExtents = 64;

// Reads numbers one after the other from a box body; past its end every number is 0 and
// the reader is spent.
class BodyReader {
 public:
  explicit BodyReader(std::string_view body) : body_(body) {}
  uint64_t Next(int width) {
    const uint64_t value = BigEndianAt(body_, at_, width);
    at_ += static_cast<uint64_t>(width);
    return value;
  }
  bool Spent() const { return at_ > body_.size(); }
  std::string_view Rest() const { return at_ < body_.size() ? body_.substr(at_) : ""; }

 private:
  std::string_view body_;
  uint64_t at_ = 0;
};

struct Extent {
  uint64_t Offset = 0;
  uint64_t Length = 0;
};

struct ItemLocation {
  int Construction = 0;  // 0 in the file, 1 in the idat box
  uint64_t Base = 0;
  std::vector<Extent> Extents;
};

std::map<uint32_t, ItemLocation> ReadItemLocations(std::string_view iloc) {
  std::map<uint32_t, ItemLocation> items;
  BodyReader in(iloc);
  const auto version = static_cast<int>(in.Next(1));
  in.Next(3);
  const uint64_t sizes = in.Next(2);
  const auto offsetSize = static_cast<int>((sizes >> 12) & 0xF);
  const auto lengthSize = static_cast<int>((sizes >> 8) & 0xF);
  const auto baseSize = static_cast<int>((sizes >> 4) & 0xF);
  const auto indexSize = version >= 1 ? static_cast<int>(sizes & 0xF) : 0;
  const uint64_t count = in.Next(version < 2 ? 2 : 4);
  for (uint64_t i = 0; i < count && i < kMaxEntries && !in.Spent(); ++i) {
    const auto id = static_cast<uint32_t>(in.Next(version < 2 ? 2 : 4));
    ItemLocation item;
    if (version >= 1) item.Construction = static_cast<int>(in.Next(2) & 0xF);
    in.Next(2);  // data reference index
    item.Base = in.Next(baseSize);
    const uint64_t extents = in.Next(2);
    // Fields of no width make every extent empty and free to read: the count alone would
    // fill the list. An item of that many pieces is no Exif block; it is left out.
    const bool tooMany = extents > kMaxExtents;
    for (uint64_t e = 0; e < extents && !in.Spent(); ++e) {
      in.Next(indexSize);
      const uint64_t offset = in.Next(offsetSize);
      const uint64_t length = in.Next(lengthSize);
      if (!tooMany) item.Extents.push_back({offset, length});
    }
    if (!in.Spent() && !tooMany) items.emplace(id, std::move(item));
  }
  return items;
}

enum class ItemKind { kExif, kXmp };

// Whether an item entry's type (and name and content type, of a "mime" item) after its
// protection index says it is of the kind: "Exif", or XMP as a "mime" item of
// "application/rdf+xml".
bool IsItemOfKind(std::string_view info, ItemKind kind) {
  using namespace std::string_view_literals;
  if (kind == ItemKind::kExif) return info.starts_with("Exif");
  if (!info.starts_with("mime")) return false;
  const std::string_view named = info.substr(4);
  const size_t nameEnd = named.find('\0');
  if (nameEnd == std::string_view::npos) return false;
  const std::string_view content = named.substr(nameEnd + 1);
  return content.substr(0, content.find('\0')) == "application/rdf+xml"sv;
}

// The items of the kind, in order.
std::vector<uint32_t> ItemsOfKind(std::string_view iinf, ItemKind kind) {
  std::vector<uint32_t> found;
  BodyReader in(iinf);
  const auto version = static_cast<int>(in.Next(1));
  in.Next(3);
  in.Next(version == 0 ? 2 : 4);
  BmffBoxList entries(in.Rest());
  while (const std::optional<BmffBox> entry = entries.Next()) {
    if (entry->Type != "infe") continue;
    BodyReader info(entry->Body);
    const auto infoVersion = static_cast<int>(info.Next(1));
    if (infoVersion < 2) continue;
    info.Next(3);
    const auto id = static_cast<uint32_t>(info.Next(infoVersion == 2 ? 2 : 4));
    info.Next(2);  // protection index
    if (IsItemOfKind(info.Rest(), kind)) found.push_back(id);
  }
  return found;
}

// Whether a "cdsc" reference ties the item to the primary picture.
bool DescribesItem(std::string_view iref, uint32_t from, uint32_t primary) {
  BodyReader in(iref);
  const int width = in.Next(1) == 0 ? 2 : 4;
  in.Next(3);
  BmffBoxList references(in.Rest());
  while (const std::optional<BmffBox> reference = references.Next()) {
    if (reference->Type != "cdsc") continue;
    BodyReader ref(reference->Body);
    if (ref.Next(width) != from) continue;
    const uint64_t count = ref.Next(2);
    for (uint64_t i = 0; i < count && !ref.Spent(); ++i) {
      if (ref.Next(width) == primary) return true;
    }
  }
  return false;
}

// The "ispe" property the primary picture is tied to.
std::optional<std::pair<uint32_t, uint32_t>> PrimarySize(std::string_view iprp, uint32_t primary) {
  const std::optional<BmffBox> ipco = FindBmffBox(iprp, "ipco");
  if (!ipco) return std::nullopt;
  std::vector<BmffBox> properties;
  BmffBoxList list(ipco->Body);
  while (const std::optional<BmffBox> property = list.Next()) properties.push_back(*property);
  BmffBoxList boxes(iprp);
  while (const std::optional<BmffBox> ipma = boxes.Next()) {
    if (ipma->Type != "ipma") continue;
    BodyReader in(ipma->Body);
    const auto version = static_cast<int>(in.Next(1));
    const bool wideIndex = (in.Next(3) & 1U) != 0;
    const uint64_t count = in.Next(4);
    for (uint64_t i = 0; i < count && i < kMaxEntries && !in.Spent(); ++i) {
      const uint64_t id = in.Next(version < 1 ? 2 : 4);
      const uint64_t associations = in.Next(1);
      for (uint64_t a = 0; a < associations && !in.Spent(); ++a) {
        const uint64_t index = in.Next(wideIndex ? 2 : 1) & (wideIndex ? 0x7FFFU : 0x7FU);
        if (id != primary || index == 0 || index > properties.size()) continue;
        const BmffBox& property = properties[index - 1];
        if (property.Type != "ispe") continue;
        return std::pair{static_cast<uint32_t>(BigEndianAt(property.Body, 4, 4)),
                         static_cast<uint32_t>(BigEndianAt(property.Body, 8, 4))};
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> ItemBytes(const ItemLocation& item, std::string_view idat,
                                     PhotoInput& input, uint64_t limit) {
  std::string bytes;
  for (const Extent& extent : item.Extents) {
    const uint64_t offset = item.Base + extent.Offset;
    if (extent.Length == 0 || extent.Length > limit - bytes.size()) return std::nullopt;
    if (item.Construction == 1) {
      if (offset >= idat.size()) return std::nullopt;
      bytes += idat.substr(offset, extent.Length);
    } else if (item.Construction == 0) {
      bytes += ReadBytesAt(input, offset, extent.Length);
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

}  // namespace

// The Exif item of the primary picture (the first Exif item when none is tied to it) holds
// a 4-byte offset to its TIFF header, then the block; the picture's size is its "ispe".
// Where the Exif block gives no original date, the XMP item, chosen alike, may.
bool ReadHeifMeta(std::string_view metaBody, PhotoInput& input, PhotoFacts& facts) {
  const std::string_view children = MetaChildren(metaBody);
  const std::optional<BmffBox> pitm = FindBmffBox(children, "pitm");
  if (!pitm) return false;
  const auto primary =
      static_cast<uint32_t>(BigEndianAt(pitm->Body, 4, BigEndianAt(pitm->Body, 0, 1) == 0 ? 2 : 4));
  if (const std::optional<BmffBox> iprp = FindBmffBox(children, "iprp")) {
    if (const auto size = PrimarySize(iprp->Body, primary)) {
      if (size->first > 0 && size->second > 0 && size->first <= INT32_MAX &&
          size->second <= INT32_MAX) {
        facts.Width = static_cast<int32_t>(size->first);
        facts.Height = static_cast<int32_t>(size->second);
      }
    }
  }
  const std::optional<BmffBox> iinf = FindBmffBox(children, "iinf");
  const std::optional<BmffBox> iloc = FindBmffBox(children, "iloc");
  if (!iinf || !iloc) return true;
  const std::map<uint32_t, ItemLocation> locations = ReadItemLocations(iloc->Body);
  const std::optional<BmffBox> idat = FindBmffBox(children, "idat");
  const std::optional<BmffBox> iref = FindBmffBox(children, "iref");
  // The item of the kind tied to the primary picture, else the first of the kind.
  const auto itemBytes = [&](ItemKind kind, uint64_t limit) -> std::optional<std::string> {
    const std::vector<uint32_t> items = ItemsOfKind(iinf->Body, kind);
    if (items.empty()) return std::nullopt;
    uint32_t chosen = items.front();
    if (iref) {
      for (const uint32_t item : items) {
        if (DescribesItem(iref->Body, item, primary)) {
          chosen = item;
          break;
        }
      }
    }
    const auto location = locations.find(chosen);
    if (location == locations.end()) return std::nullopt;
    return ItemBytes(location->second, idat ? idat->Body : std::string_view(), input, limit);
  };
  bool original = false;
  const std::optional<std::string> exif = itemBytes(ItemKind::kExif, kMaxExifBytes);
  if (exif && exif->size() >= 4) {
    const uint64_t tiffAt = 4 + BigEndianAt(*exif, 0, 4);
    if (tiffAt < exif->size()) {
      original = LoadTiffTexts(std::string_view(*exif).substr(tiffAt), facts);
    }
  }
  if (!original) {
    if (const std::optional<std::string> xmp = itemBytes(ItemKind::kXmp, kMaxXmpBytes)) {
      TakeXmpDate(*xmp, original, facts);
    }
  }
  return true;
}

}  // namespace kestrova
