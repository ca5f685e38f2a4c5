#include "cli/photo_scan.h"

#include "platform/disk_scanner_walk.h"
#include "platform/folder_separator.h"
#include "platform/path_codec.h"

namespace kestrova {
namespace {

// Page 1's scanner mask.
constexpr char kPhotoMask[] = "*.jpg; *.jpeg; *.jpe";

class JobSink : public WalkSink {
 public:
  JobSink(SortJob& job, const std::function<void(int)>& found) : job_(job), found_(found) {}

  void FileFound(std::string_view nativePath, uint64_t size) override {
    const QString path = PathFromNative(nativePath);
    job_.PhotoPaths.append(path);
    job_.PhotoNames.append(path.mid(path.lastIndexOf(kFolderSeparator) + 1));
    job_.PhotoSizes.append(QString::number(static_cast<double>(size), 'g', 15));
    job_.TotalPhotoBytes += static_cast<double>(size);
    if (found_) found_(static_cast<int>(job_.PhotoPaths.size()));
  }

  void FolderEntered() override {}

 private:
  SortJob& job_;
  const std::function<void(int)>& found_;
};

}  // namespace

void AddPhotosOf(SortJob& job, const QString& folder, const std::atomic<bool>& stop,
                 const std::function<void(int)>& found) {
  WalkSettings settings;
  settings.rootFolder = PathToNative(folder);
  settings.masks = SearchMasks::Parse(QString::fromLatin1(kPhotoMask));
  settings.includeSubfolders = true;
  const qsizetype before = job.PhotoPaths.size();
  job.SourceFolders.append(folder);
  JobSink sink(job, found);
  WalkFolderTree(settings, stop, sink);
  job.SourceFolderCounts.append(QString::number(job.PhotoPaths.size() - before));
}

}  // namespace kestrova
