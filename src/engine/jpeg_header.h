#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/photo_metadata_reader.h"

namespace kestrova {

class PhotoInput;

struct JpegHeader {
  bool read = false;  // the library read the header up to the first SOS
  // From the SOF marker, when it was read whole, also when the read failed after it.
  int32_t width = 0;
  int32_t height = 0;
  int warnings = 0;      // library warnings, counted and never shown
  int last_warning = 0;  // the library's code of the last one
};

// The data source's first block: up to its first size of bytes from the input's position,
// read into `block` (sized here and kept by the caller for the next photo). The JPEG start
// is looked for in these bytes, so that most headers take a single read. Returns the count.
size_t ReadFirstBlock(PhotoInput& input, std::vector<uint8_t>& block);

// Reads a JPEG header with libjpeg-turbo up to the first SOS marker, decoding no picture
// data. The data begin with the bytes [start, filled) of the first block (start < filled,
// as a JPEG start was found there), and go on from the input's position. The APPn and COM markers
// met on the way are appended to `markers` in file order, all but the first APP0; they are kept
// even when the library stops with an error, as an Exif block before a damaged header must still
// count.
JpegHeader ReadJpegHeader(PhotoInput& input, std::vector<TIEMarker>& markers,
                          std::vector<uint8_t>& block, size_t start, size_t filled);

}  // namespace kestrova
