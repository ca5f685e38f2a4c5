#include "engine/photo_metadata_reader.h"

#include <new>
#include <optional>

#include "engine/format_detect.h"
#include "engine/jpeg_header.h"
#include "engine/jpeg_input.h"
#include "engine/other_type_readers.h"
#include "engine/tiff_exif.h"

namespace kestrova {

static_assert(TImageEnIO::kJpegFormat == FileFormatCode::kJpegFormat);

namespace {

// The type of a file that is read by the readers of other types: any named as a photo
// type but JPEG. JPEG names, and names of no photo type, go the JPEG way as they always did.
std::optional<PhotoType> OtherType(const QString& path) {
  const std::optional<PhotoType> type = PhotoTypeOfName(path);
  if (!type || *type == PhotoType::kJpeg) return std::nullopt;
  return type;
}

}  // namespace

const char* DateSourceName(DateSource source) {
  switch (source) {
    case DateSource::kNone:
      return "none";
    case DateSource::kExif:
      return "exif";
    case DateSource::kQuickTime:
      return "quicktime";
    case DateSource::kMovieHeader:
      return "movie-header";
  }
  return "none";
}

void TImageEnIO::ParamsFromFile(const QString& path) {
  if (const std::optional<PhotoType> other = OtherType(path)) {
    ReadWith(path, kNoFormat, other, [&] { return OpenPhotoFile(path); });
    return;
  }
  // One open serves the format check and the read: on a move of small photos within one
  // file system, reading the headers costs more than the renames.
  std::optional<PhotoInput> input;
  int format = kNoFormat;
  try {
    input = OpenPhotoFile(path);
    if (input) format = DetectFileFormat(path, *input);
  } catch (const std::bad_alloc&) {
    // Out of memory while looking at the file: the read fails like any other, by its fields.
    // Any other exception is a fault of the reader, left for tests and fuzzing to see.
    Params.FileType = kNoFormat;
    return;
  }
  ReadWith(path, format, std::nullopt, [&] { return std::move(input); });
}

void TImageEnIO::ParamsFromBuffer(std::string_view bytes, const QString& name) {
  const auto from_memory = [&] { return std::optional<PhotoInput>(PhotoInput(bytes)); };
  if (const std::optional<PhotoType> other = OtherType(name)) {
    ReadWith(name, kNoFormat, other, from_memory);
    return;
  }
  int format = kNoFormat;
  try {
    format = DetectFileFormat(name, bytes);
  } catch (const std::bad_alloc&) {
    Params.FileType = kNoFormat;
    return;
  }
  ReadWith(name, format, std::nullopt, from_memory);
}

template <typename Open>
void TImageEnIO::ReadWith(const QString& path, int format, std::optional<PhotoType> other,
                          Open open) {
  try {
    Params.FileType = format;
    Params.Type = other.value_or(PhotoType::kJpeg);
    Params.DateFrom = DateSource::kNone;
    Params.EXIF_HasEXIFData = false;
    Params.EXIF_DateTimeOriginal.clear();
    Params.EXIF_DateTime.clear();
    Params.EXIF_Model.clear();
    Params.EXIF_Make.clear();
    // Every read starts from no size, so that a photo whose header cannot be read never
    // shows the size of the photo read before it.
    Params.OriginalWidth = Params.OriginalHeight = Params.Width = Params.Height = 0;
    Params.JPEG_MarkerList.clear();
    Params.JpegWarnings = 0;
    Params.LastJpegWarning = 0;
    aborting_ = true;
    std::optional<PhotoInput> input = open();
    if (input) {
      aborting_ = false;
      if (other) {
        aborting_ = !ReadOtherTypeParams(*input, *other, Params);
      } else if (format == kJpegFormat) {
        ReadJpegParams(*input);
      }
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: the fields tell the read failed.
    Params.FileType = kNoFormat;
  }
  if (aborting_) Params.FileType = kNoFormat;
  if (Params.DateFrom == DateSource::kNone && Params.EXIF_HasEXIFData &&
      (!Params.EXIF_DateTimeOriginal.empty() || !Params.EXIF_DateTime.empty())) {
    Params.DateFrom = DateSource::kExif;
  }
  Params.FileName = path;
}

void TImageEnIO::ReadJpegParams(PhotoInput& input) {
  const size_t filled = ReadFirstBlock(input, source_block_);
  const std::optional<size_t> start = FindJpegStart(std::span(source_block_.data(), filled));
  if (!start) {
    aborting_ = true;
    return;
  }
  const JpegHeader header =
      ReadJpegHeader(input, Params.JPEG_MarkerList, source_block_, *start, filled);
  Params.JpegWarnings = header.warnings;
  Params.LastJpegWarning = header.last_warning;
  // A size read before the header broke off is the photo's own: the fields were emptied
  // before this read.
  Params.OriginalWidth = Params.Width = header.width;
  Params.OriginalHeight = Params.Height = header.height;
  if (!header.read) aborting_ = true;
  for (const TIEMarker& marker : Params.JPEG_MarkerList) {
    if (marker.Marker == 0xE1 && LoadExifBlock(marker.Data, Params)) break;
  }
}

}  // namespace kestrova
