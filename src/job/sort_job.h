#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>

namespace kestrova {

// The one place where the pages and the worker of a run meet. Only the main thread
// touches it outside a run; during a run the worker writes NoExifReport, and the main
// thread only sets StopRequested.
struct SortJob {
  QStringList SourceFolders;
  QStringList SourceFolderCounts;
  QStringList PhotoPaths;
  QStringList PhotoNames;
  QStringList NoExifReport;
  QStringList PhotoSizes;

  QString LastSourceFolder;
  QString DestinationFolder;

  double TotalPhotoBytes = 0;
  double FreeSpaceBytes = 0;
  int32_t FoundCount = 0;

  std::atomic<bool> StopRequested{false};
  bool CopyFiles = false;

  // A photo a scan found: its path, name and size (as plain digits) appended to the lists.
  void AppendFoundPhoto(const QString& path, long double size);

  // Takes out of PhotoPaths, PhotoNames and PhotoSizes each photo for whose index `drop`
  // answers true, asked once for each in list order. Returns how many were taken out.
  qsizetype DropPhotos(const std::function<bool(qsizetype)>& drop);

  // The end of a run: the lists emptied in their order, the stop flag and total reset.
  // DestinationFolder, LastSourceFolder and CopyFiles are kept for the next job.
  void ClearAfterRun();
};

}  // namespace kestrova
