#include "job/sort_job.h"

namespace kestrova {

void SortJob::ClearAfterRun() {
  SourceFolders.clear();
  SourceFolderCounts.clear();
  PhotoPaths.clear();
  PhotoNames.clear();
  NoExifReport.clear();
  PhotoSizes.clear();
  StopRequested = false;
  TotalPhotoBytes = 0;
}

}  // namespace kestrova
