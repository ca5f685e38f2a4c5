#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// The JPEG thumbnail a camera embeds in a photo's Exif block (IFD1: JPEGInterchangeFormat
// and JPEGInterchangeFormatLength), as stored; empty when the block has none or points
// outside itself. Only the TIFF block is read.
std::string ExifThumbnailOf(std::string_view tiff);

// The embedded thumbnail of the JPEG file at `path` (native bytes): the markers are walked
// from SOI to the first Exif APP1, which alone is read; the picture is never decoded.
// Empty for a file that is no JPEG, has no Exif block or no thumbnail in it, or cannot be
// read.
std::string ReadExifThumbnail(const std::string& path);

}  // namespace kestrova
