#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <string_view>

namespace kestrova {

class PhotoInput;

// Format codes of the format table; a photo named as a JPEG is read only as JPEG (3).
enum FileFormatCode : int {
  kNoFormat = 0,
  kTiffFormat = 1,
  kGifFormat = 2,
  kJpegFormat = 3,
  kPcxFormat = 4,
  kBmpFormat = 5,
  kIconFormat = 6,
  kCursorFormat = 7,
  kPngFormat = 8,
  kDicomFormat = 9,
  kPsdFormat = 10,
  kPdfFormat = 11,
  kWebpFormat = 12,
  kHeifFormat = 13,
  kJpeg2000Format = 14,
  kJpegXlFormat = 15,
  // Read only when other types than JPEG are sorted.
  kRawFormat = 16,
  kVideoFormat = 17,
};

// The format claimed by the first bytes of a file (at least the first 512 when the file
// has them), other than JPEG; kNoFormat when no other format claims them.
int OtherFormatCode(std::span<const uint8_t> head);

// Other formats first, then a JPEG start among the first 150 positions.
int ContentFormatCode(PhotoInput& input);

// The format whose extension list holds the file name's extension (any case), else 0.
int NameFormatCode(const QString& path);

// A photo counts as JPEG only when its bytes and its name both say so; 0 otherwise, and
// for a path that is empty, missing, a folder or anything but a regular file.
int DetectFileFormat(const QString& path);
// The same for a file of that name opened already.
int DetectFileFormat(const QString& name, PhotoInput& input);
// The same for bytes in memory that stand for a file of that name.
int DetectFileFormat(const QString& name, std::string_view bytes);

}  // namespace kestrova
