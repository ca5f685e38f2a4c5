#pragma once

#include <string>
#include <string_view>

#include "engine/photo_metadata_reader.h"

namespace kestrova {

// The texts the program takes from a TIFF block: Make, Model, DateTime of IFD0 and
// DateTimeOriginal of the Exif IFD. All empty when the block has no readable structure.
struct ExifTexts {
  std::string make;
  std::string model;
  std::string date_time;
  std::string date_time_original;
};

// Reads a TIFF block (the bytes of an Exif APP1 payload after its 6-byte header), in
// either byte order; never reads outside it.
ExifTexts ReadTiffBlock(std::string_view tiff);

// Takes an APP1 payload that begins with "Exif" and a zero byte: its texts go into the
// params and EXIF_HasEXIFData becomes true, even when the TIFF block cannot be read.
// Returns whether the payload was taken; anything else leaves the params untouched.
bool LoadExifBlock(std::string_view payload, TIOParamsVals& params);

}  // namespace kestrova
