#pragma once

#include <vector>

#include "job/sort_job.h"

namespace kestrova {

// A run handles each photo file once. A folder listed together with one of its
// subfolders (or twice, or once through a linked path) lists the same photos twice; a
// copy would write them twice and a move would fail the second time.

// For each of the job's photos, whether it names a file listed before it (links
// resolved). All false, without a look-up on the disk, when no source folder lies within
// another.
std::vector<bool> RepeatedPhotos(const SortJob& job);

// Takes out of the job every photo that RepeatedPhotos marks, keeping the first. The
// source folders, their counts and TotalPhotoBytes stay as the scans left them. Returns
// how many photos were taken out.
qsizetype DropRepeatedPhotos(SortJob& job);

}  // namespace kestrova
