#include "cli/photo_scan.h"

#include <utility>

#include "platform/folder_walk.h"
#include "platform/path_codec.h"
#include "platform/search_masks.h"

namespace kestrova {
namespace {

class JobSink : public WalkSink {
 public:
  JobSink(SortJob& job, const std::function<void(int)>& found) : job_(job), found_(found) {}

  void FileFound(std::string_view nativePath, uint64_t size) override {
    job_.AddFoundPhoto(PathFromNative(nativePath), size);
    if (found_) found_(static_cast<int>(job_.Photos().size()));
  }

  void FolderEntered() override {}

 private:
  SortJob& job_;
  const std::function<void(int)>& found_;
};

}  // namespace

void AddPhotosOf(SortJob& job, const QString& folder, const std::atomic<bool>& stop,
                 const std::function<void(int)>& found, PhotoTypes types,
                 std::function<bool(uint64_t device)> sizesWanted) {
  WalkSettings settings;
  settings.RootFolder = PathToNative(folder);
  settings.Masks = SearchMasks::Parse(PhotoSearchMaskFor(types));
  settings.IncludeSubfolders = true;
  settings.SizesWanted = std::move(sizesWanted);
  job.AddSourceFolder(folder);
  JobSink sink(job, found);
  WalkFolderTree(settings, stop, sink);
}

}  // namespace kestrova
