// The readers of the file types other than JPEG, one target per reader: the bytes are read
// as a file of the name KESTROVA_FUZZ_NAME gives (its extension picks the reader).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cpu_limit.h"
#include "engine/readers/file_name_date.h"
#include "engine/readers/movie_date.h"
#include "engine/readers/photo_metadata_reader.h"
#include "engine/readers/xmp_date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kestrova::PhotoReader io;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kestrova::PhotoFacts facts;
  kestrova::fuzz::ReadWithinCpuLimit([&] {
    facts = io.ReadBuffer(bytes, QStringLiteral(KESTROVA_FUZZ_NAME));
    // The video reader's date texts, straight from the input.
    if (const auto date = kestrova::ExifDateFromQuickTime(bytes); date && date->size() != 19) {
      std::abort();
    }
    // The XMP packet's and the file name's date texts: a date alone, or with its time.
    const auto exifShaped = [](const std::string& date) {
      return date.size() == 10 || date.size() == 19;
    };
    if (const auto date = kestrova::ReadXmpDate(bytes); date && !exifShaped(date->Taken)) {
      std::abort();
    }
    if (const auto date = kestrova::DateFromFileName(bytes, 2100); date && !exifShaped(*date)) {
      std::abort();
    }
  });
  const bool consistent = facts.Width >= 0 && facts.Height >= 0 &&
                          (facts.DateFrom == kestrova::DateSource::kNone) == facts.Taken.empty() &&
                          facts.Taken.size() <= size + 19 && facts.CameraModel.size() <= size;
  if (!consistent) std::abort();
  return 0;
}
