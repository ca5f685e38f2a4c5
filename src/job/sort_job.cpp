#include "job/sort_job.h"

#include "platform/folder_separator.h"

namespace kestrova {
namespace {

// A size written as a number with fifteen significant digits: the plain digits of a
// whole byte count below 10^15, which is every real file (and cheaper to write so).
QString SizeAsNumber(long double size) {
  constexpr long double kPlainDigitsBelow = 1e15L;
  if (size >= 0 && size < kPlainDigitsBelow &&
      size == static_cast<long double>(static_cast<qint64>(size))) {
    return QString::number(static_cast<qint64>(size));
  }
  return QString::number(static_cast<double>(size), 'g', 15);
}

}  // namespace

void SortJob::AppendFoundPhoto(const QString& path, long double size) {
  PhotoPaths.append(path);
  PhotoNames.append(path.mid(path.lastIndexOf(kFolderSeparator) + 1));
  PhotoSizes.append(SizeAsNumber(size));
}

qsizetype SortJob::DropPhotos(const std::function<bool(qsizetype)>& drop) {
  qsizetype kept = 0;
  const qsizetype count = PhotoPaths.size();
  for (qsizetype i = 0; i < count; ++i) {
    if (drop(i)) continue;
    if (kept != i) {
      PhotoPaths[kept] = PhotoPaths.at(i);
      PhotoNames[kept] = PhotoNames.at(i);
      PhotoSizes[kept] = PhotoSizes.at(i);
    }
    ++kept;
  }
  PhotoPaths.resize(kept);
  PhotoNames.resize(kept);
  PhotoSizes.resize(kept);
  return count - kept;
}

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
