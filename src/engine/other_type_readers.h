#pragma once

#include <string>
#include <string_view>

#include "engine/photo_metadata_reader.h"
#include "platform/photo_types.h"

namespace kestrova {

class PhotoInput;

// Reads the header of a file of a type other than JPEG into the params (cleared before),
// by what its first bytes say, as far as they fit the type its name says. Returns false
// when the bytes are not of such a kind or its header cannot be read. Never decodes a
// picture and never reads the media data of a file, only its headers.
bool ReadOtherTypeParams(PhotoInput& input, PhotoType type, TIOParamsVals& params);

// The parts, one per kind of file.
bool ReadTiffFileParams(PhotoInput& input, TIOParamsVals& params);  // TIFF, TIFF-based raw
bool ReadRafParams(PhotoInput& input, TIOParamsVals& params);
bool ReadPngParams(PhotoInput& input, TIOParamsVals& params);
bool ReadWebpParams(PhotoInput& input, TIOParamsVals& params);
// HEIF and AVIF, CR3, MP4 and QuickTime: by the boxes found at the top level.
bool ReadBmffParams(PhotoInput& input, PhotoType type, TIOParamsVals& params);
bool ReadHeifMeta(std::string_view meta_body, PhotoInput& input, TIOParamsVals& params);
bool ReadMovieBox(std::string_view moov_body, TIOParamsVals& params);
bool ReadCr3Movie(std::string_view moov_body, TIOParamsVals& params);

// The texts of a TIFF block, which may start with the "Exif\0\0" of a JPEG's APP1, into the
// params; EXIF_HasEXIFData becomes true.
void LoadTiffTexts(std::string_view tiff, TIOParamsVals& params);

}  // namespace kestrova
