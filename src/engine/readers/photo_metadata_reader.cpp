#include "engine/readers/photo_metadata_reader.h"

#include <new>
#include <optional>

#include "engine/readers/format_detect.h"
#include "engine/readers/jpeg_header.h"
#include "engine/readers/jpeg_input.h"
#include "engine/readers/other_type_readers.h"
#include "engine/readers/tiff_exif.h"

namespace kestrova {

static_assert(PhotoReader::kJpegFormat == FileFormatCode::kJpegFormat);

namespace {

// The type of a file that is read by the readers of other types: any named as a photo
// type but JPEG. JPEG names, and names of no photo type, go the JPEG way as they always did.
std::optional<PhotoType> OtherType(const QString& path) {
  const std::optional<PhotoType> type = PhotoTypeOfName(path);
  if (!type || *type == PhotoType::kJpeg) return std::nullopt;
  return type;
}

// Takes the first APP1 marker that holds an Exif block, as the header read meets it, and
// lets every other marker pass unkept: a photo's ICC profile or extended XMP may be
// megabytes that nothing of the run needs.
class ExifMarkerTaker final : public JpegMarkerSink {
 public:
  explicit ExifMarkerTaker(PhotoFacts& facts) : facts_(facts) {}

  bool Wants(uint8_t code) override { return !taken_ && code == kApp1; }
  void Take(uint8_t /*code*/, std::string_view payload) override {
    taken_ = LoadExifBlock(payload, facts_);
  }

 private:
  static constexpr uint8_t kApp1 = 0xE1;
  PhotoFacts& facts_;
  bool taken_ = false;
};

}  // namespace

PhotoFacts PhotoReader::ReadFile(const QString& path) {
  if (const std::optional<PhotoType> other = OtherType(path)) {
    return ReadWith(
        kNoFormat, other, [&] { return OpenPhotoFile(path); }, 0);
  }
  std::optional<PhotoInput> input;
  try {
    input = OpenPhotoFile(path);
  } catch (const std::bad_alloc&) {
    // Out of memory while looking at the file: the read fails like any other, by its facts.
    // Any other exception is a fault of the reader, left for tests and fuzzing to see.
    return {};
  }
  return ReadByContent(path, std::move(input));
}

PhotoFacts PhotoReader::ReadBuffer(std::string_view bytes, const QString& name) {
  if (const std::optional<PhotoType> other = OtherType(name)) {
    return ReadWith(
        kNoFormat, other, [&] { return std::optional<PhotoInput>(PhotoInput(bytes)); }, 0);
  }
  return ReadByContent(name, PhotoInput(bytes));
}

PhotoFacts PhotoReader::ReadByContent(const QString& name, std::optional<PhotoInput> input) {
  // One read serves the format check and the header: on a move of small photos within
  // one file system, reading the headers costs about as much as the renames.
  size_t filled = 0;
  int format = kNoFormat;
  try {
    if (input) {
      filled = ReadFirstBlock(*input, sourceBlock_);
      format = DetectFileFormat(
          name, std::string_view(reinterpret_cast<const char*>(sourceBlock_.data()), filled));
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  return ReadWith(
      format, std::nullopt, [&] { return std::move(input); }, filled);
}

template <typename Open>
PhotoFacts PhotoReader::ReadWith(int format, std::optional<PhotoType> other, Open open,
                                 size_t firstBlock) {
  PhotoFacts facts;
  facts.FileType = format;
  facts.Type = other.value_or(PhotoType::kJpeg);
  bool read = false;
  try {
    if (std::optional<PhotoInput> input = open()) {
      if (other) {
        read = ReadOtherTypeParams(*input, *other, facts);
      } else if (format == kJpegFormat) {
        read = ReadJpegFacts(*input, facts, firstBlock);
      } else {
        read = true;
      }
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: the facts tell the read failed.
    read = false;
  }
  if (!read) facts.FileType = kNoFormat;
  if (facts.DateFrom == DateSource::kNone && !facts.Taken.empty()) {
    facts.DateFrom = DateSource::kExif;
  }
  return facts;
}

bool PhotoReader::ReadJpegFacts(PhotoInput& input, PhotoFacts& facts, size_t filled) {
  const std::optional<size_t> start = FindJpegStart(std::span(sourceBlock_.data(), filled));
  if (!start) return false;
  // An Exif block met before the header broke off still counts.
  ExifMarkerTaker exif(facts);
  const JpegHeader header = ReadJpegHeader(input, exif, sourceBlock_, *start, filled);
  // A size read before the header broke off is the photo's own.
  facts.Width = header.Width;
  facts.Height = header.Height;
  return header.Read;
}

}  // namespace kestrova
