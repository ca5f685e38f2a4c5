#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/photo_types.h"

namespace kestrova {

class PhotoInput;

// One saved APPn or COM marker: its code byte and a copy of its payload.
struct TIEMarker {
  uint8_t Marker = 0;
  std::string Data;
};

// Where a photo's date came from.
enum class DateSource {
  kNone,
  kExif,         // the Exif block, also of a HEIF, raw, PNG or WebP file
  kQuickTime,    // a video's QuickTime creation date, with the time-zone offset of phones
  kMovieHeader,  // a video's movie header, a UTC time shown in the local time zone
};

// "none", "exif", "quicktime" or "movie-header".
const char* DateSourceName(DateSource source);

// What a read leaves behind. Texts are the bytes as stored in the photo.
struct TIOParamsVals {
  bool EXIF_HasEXIFData = false;
  std::string EXIF_DateTimeOriginal;
  std::string EXIF_DateTime;
  std::string EXIF_Model;
  std::string EXIF_Make;
  // The SOF size when a JPEG header was read; 0 otherwise.
  int32_t OriginalWidth = 0;
  int32_t OriginalHeight = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int FileType = 0;  // 3 JPEG, other format codes for other types; 0 none, or the read failed
  // The type the file's name says; JPEG for any name of no other type.
  PhotoType Type = PhotoType::kJpeg;
  // Where EXIF_DateTimeOriginal or EXIF_DateTime came from; kNone when both are empty.
  DateSource DateFrom = DateSource::kNone;
  QString FileName;
  // The APPn and COM markers before the first SOS, in file order, without the first APP0.
  std::vector<TIEMarker> JPEG_MarkerList;
  int JpegWarnings = 0;
  int LastJpegWarning = 0;
};

// Reads a photo's size and EXIF fields without decoding the picture. Never raises to its
// caller, never prints; the outcome is told by Params alone.
class TImageEnIO {
 public:
  static constexpr int kJpegFormat = 3;

  void ParamsFromFile(const QString& path);
  // The same read for bytes in memory that stand for a file of that name (fuzzing, tests).
  void ParamsFromBuffer(std::string_view bytes, const QString& name);

  TIOParamsVals Params;

 private:
  template <typename Open>
  void ReadWith(const QString& path, int format, std::optional<PhotoType> other, Open open);
  void ReadJpegParams(PhotoInput& input);

  // True while a file is being opened; true after a read marks the read as failed.
  bool aborting_ = false;
  // The block the JPEG data source hands to the library, kept from one read to the next.
  std::vector<uint8_t> source_block_;
};

}  // namespace kestrova
