#pragma once

#include "job/sort_job.h"

namespace kestrova {

// A run handles each photo file once. A folder listed together with one of its
// subfolders (or twice, or once through a linked path) lists the same photos twice; a
// copy would write them twice and a move would fail the second time. Takes out of
// PhotoPaths, PhotoNames and PhotoSizes every entry that names a file listed before it,
// keeping the first. The source folders, their counts and TotalPhotoBytes stay as the
// scans left them. Returns how many entries were taken out.
qsizetype DropRepeatedPhotos(SortJob& job);

}  // namespace kestrova
