#include "engine/photo_metadata_reader.h"

#include <optional>

#include "engine/format_detect.h"
#include "engine/jpeg_header.h"
#include "engine/jpeg_input.h"
#include "engine/tiff_exif.h"

namespace kestrova {

static_assert(TImageEnIO::kJpegFormat == FileFormatCode::kJpegFormat);

void TImageEnIO::ParamsFromFile(const QString& path) {
  int format = kNoFormat;
  try {
    format = DetectFileFormat(path);
  } catch (...) {
    // Out of memory while looking at the file: the read fails like any other, by its fields.
    Params.FileType = kNoFormat;
    return;
  }
  // A JPEG was found a regular file by the open of the format check a moment ago; the
  // second open needs no stat before it.
  ReadWith(path, format, [&] {
    return OpenPhotoFile(path, format == kJpegFormat ? PathCheck::kJustChecked : PathCheck::kFull);
  });
}

void TImageEnIO::ParamsFromBuffer(std::string_view bytes, const QString& name) {
  int format = kNoFormat;
  try {
    format = DetectFileFormat(name, bytes);
  } catch (...) {
    Params.FileType = kNoFormat;
    return;
  }
  ReadWith(name, format, [&] { return std::optional<PhotoInput>(PhotoInput(bytes)); });
}

template <typename Open>
void TImageEnIO::ReadWith(const QString& path, int format, Open open) {
  try {
    Params.FileType = format;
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
      if (format == kJpegFormat) ReadJpegParams(*input);
    }
  } catch (...) {
    // Only running out of memory gets here; the fields tell the read failed.
    Params.FileType = kNoFormat;
  }
  if (aborting_) Params.FileType = kNoFormat;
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
  if (header.read) {
    Params.OriginalWidth = Params.Width = header.width;
    Params.OriginalHeight = Params.Height = header.height;
  } else {
    aborting_ = true;
  }
  for (const TIEMarker& marker : Params.JPEG_MarkerList) {
    if (marker.Marker == 0xE1 && LoadExifBlock(marker.Data, Params)) break;
  }
}

}  // namespace kestrova
