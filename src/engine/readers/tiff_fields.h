#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

struct TiffImageSize {
  uint32_t Width = 0;
  uint32_t Height = 0;
};

// The picture's size in a TIFF block: PixelXDimension and PixelYDimension of the Exif IFD,
// else the largest ImageWidth x ImageLength of IFD0 and its SubIFDs (a raw file's IFD0 is
// often only its preview). 0 x 0 when none is there.
TiffImageSize ReadTiffImageSize(std::string_view tiff);

// The text of a tag of the first IFD of a TIFF block (a block that holds a single IFD, such
// as the Exif IFD a CR3 file keeps on its own); empty when missing.
std::string ReadFirstIfdText(std::string_view tiff, uint16_t tag);
// The number of such a tag; 0 when missing.
uint32_t ReadFirstIfdInteger(std::string_view tiff, uint16_t tag);

}  // namespace kestrova
