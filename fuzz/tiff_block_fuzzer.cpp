// The TIFF block parser alone: the bytes of an Exif APP1 payload after "Exif\0\0", read for
// its texts and for its embedded thumbnail.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cpu_limit.h"
#include "engine/readers/exif_thumbnail.h"
#include "engine/readers/tiff_exif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view tiff(reinterpret_cast<const char*>(data), size);
  kestrova::ExifTexts texts;
  kestrova::fuzz::ReadWithinCpuLimit([&] { texts = kestrova::ReadTiffBlock(tiff); });
  // A text is at most 4 bytes from a value field, or bytes of the block itself.
  const size_t longest = std::max<size_t>(4, size);
  for (const std::string* text : {&texts.Model, &texts.DateTime, &texts.DateTimeOriginal,
                                  &texts.OffsetTime, &texts.OffsetTimeOriginal}) {
    if (text->size() > longest) std::abort();
  }
  // The thumbnail is bytes of the block itself.
  std::string thumbnail;
  kestrova::fuzz::ReadWithinCpuLimit([&] { thumbnail = kestrova::ExifThumbnailOf(tiff); });
  if (thumbnail.size() > size) std::abort();
  return 0;
}
