#pragma once

#include <QList>
#include <functional>
#include <string>
#include <vector>

#include "job/sort_job.h"

namespace kestrova {

// What an edited copy's name adds to the capture's name, before the number and the
// extension: IMG_E1234.JPG beside IMG_1234.HEIC becomes "2024-05-01 12.00 edited.JPG"
// beside "2024-05-01 12.00.HEIC", or "2024-05-01 12.00 edited (2).JPG" beside
// "2024-05-01 12.00 (2).HEIC".
inline constexpr char kEditedSuffix[] = " edited";

// The files of one picture, found in one source folder, that a run gives one date, one
// folder and one name:
// - a raw and a JPEG or HEIF file of the same base name (letter case aside);
// - a Live Photo: a HEIF or JPEG file and a video with the same content identifier, or
//   the same base name where one of them has none (equal names with two identifiers are
//   two pictures);
// - the edited copies a phone writes beside the original (IMG_E1234.* beside IMG_1234.*).
// Every other file is a capture of its own.
struct Capture {
  // Indices in the job's list: the still picture first (the raw, else the JPEG or HEIF
  // file), then the other files of the picture, then its edited copies, each in list order.
  std::vector<qsizetype> Files;
  std::vector<bool> Edited;  // per file: an edited copy
};

// The content identifier of photo i of the list (Apple's, of a Live Photo's picture and
// video); empty when it has none. Asked only of HEIF, JPEG and video files in folders that
// hold a video.
using ContentIdOf = std::function<std::string(qsizetype i)>;

// The captures of the photos, each photo in exactly one, in the order of their first file
// in the list.
std::vector<Capture> CapturesOf(const QList<FoundPhoto>& photos, const ContentIdOf& contentId);

}  // namespace kestrova
