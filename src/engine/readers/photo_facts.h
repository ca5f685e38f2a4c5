#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/photo_types.h"

namespace kestrova {

// Where a photo's date came from.
enum class DateSource {
  kNone,
  kExif,         // the Exif block, also of a HEIF, raw, PNG or WebP file
  kQuickTime,    // a video's QuickTime creation date, with the time-zone offset of phones
  kMovieHeader,  // a video's movie header, a UTC time shown in the local time zone
  kXmp,          // the XMP packet a program wrote into the file
  kFileName,     // the date in the file's name, where the run was asked to look there
  kFileTime,     // the file's modification time, where the run was asked to take it
};

// "none", "exif", "quicktime", "movie-header", "xmp", "file-name" or "file-time".
const char* DateSourceName(DateSource source);

// What one read of a photo's header tells about it: all that a run keeps per photo.
struct PhotoFacts {
  // When it was taken, as the photo stores it (EXIF form "YYYY:MM:DD HH:MM:SS"):
  // DateTimeOriginal, else DateTime, else a video's creation date. Empty when none.
  std::string Taken;
  // The offset from UTC, in minutes, that the photo states for Taken (EXIF
  // OffsetTimeOriginal for DateTimeOriginal, OffsetTime for DateTime); none when it
  // states none or one that cannot be read.
  std::optional<int> UtcOffsetMinutes;
  // Where Taken came from; kNone when it is empty.
  DateSource DateFrom = DateSource::kNone;
  std::string CameraModel;  // bytes as stored
  // The picture's size; 0 when the header told none.
  int32_t Width = 0;
  int32_t Height = 0;
  int FileType = 0;  // 3 JPEG, other format codes for other types; 0 none, or the read failed
  // The type the file's name says; JPEG for any name of no other type.
  PhotoType Type = PhotoType::kJpeg;
  // The content identifier that ties a Live Photo's picture and video (Apple's maker note
  // of the picture, com.apple.quicktime.content.identifier of the video); empty when none.
  std::string ContentId;
};

}  // namespace kestrova
