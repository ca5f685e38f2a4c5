#include "engine/readers/photo_facts.h"

namespace kestrova {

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
    case DateSource::kXmp:
      return "xmp";
    case DateSource::kFileName:
      return "file-name";
    case DateSource::kFileTime:
      return "file-time";
  }
  return "none";
}

}  // namespace kestrova
