// The whole reading path of ParamsFromFile (format check, JPEG header, markers, Exif block)
// over a file given as bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cpu_limit.h"
#include "engine/photo_metadata_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One reader for all inputs, as in a sort run: sizes carry over from earlier photos.
  static kestrova::TImageEnIO io;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kestrova::fuzz::ReadWithinCpuLimit([&] { io.ParamsFromBuffer(bytes, "photo.jpg"); });
  // A saved payload holds at most 65,533 bytes (past the end of the data, fake EOI bytes).
  const kestrova::TIOParamsVals& params = io.Params;
  const bool consistent =
      (params.FileType == 0 || params.FileType == 3) &&
      (params.FileType == 0 || (params.OriginalWidth > 0 && params.OriginalHeight > 0)) &&
      (params.EXIF_HasEXIFData || params.EXIF_DateTimeOriginal.empty()) &&
      params.EXIF_DateTimeOriginal.size() <= 65533 && params.EXIF_Model.size() <= 65533;
  if (!consistent) std::abort();
  return 0;
}
