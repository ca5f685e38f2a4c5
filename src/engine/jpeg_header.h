#pragma once

#include <cstdint>
#include <vector>

#include "engine/image_en_io.h"

namespace kestrova {

class PhotoInput;

struct JpegHeader {
  bool read = false;     // the library read the header up to the first SOS
  bool no_data = false;  // the input had not a single byte to give
  int32_t width = 0;     // from the SOF marker, when read
  int32_t height = 0;
  int warnings = 0;      // library warnings, counted and never shown
  int last_warning = 0;  // the library's code of the last one
};

// Reads a JPEG header with libjpeg-turbo from the input's position up to the first SOS
// marker, decoding no picture data. The APPn and COM markers met on the way are appended
// to `markers` in file order, all but the first APP0; they are kept even when the library
// stops with an error, as an Exif block before a damaged header must still count.
// `block` is the data source's buffer, sized here and kept by the caller for the next read.
JpegHeader ReadJpegHeader(PhotoInput& input, std::vector<TIEMarker>& markers,
                          std::vector<uint8_t>& block);

}  // namespace kestrova
