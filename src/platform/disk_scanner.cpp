#include "platform/disk_scanner.h"

#include <chrono>
#include <utility>

#include "platform/path_codec.h"

namespace kestrova {
namespace {

// Large enough that the hand-over costs little per file, small enough that the found
// counter moves smoothly and a batch is handled in about a millisecond.
constexpr size_t kBatchFiles = 512;
constexpr auto kBatchAge = std::chrono::milliseconds(40);

}  // namespace

// Collects what the walk finds and hands it to the owning thread when the batch is full
// or has waited long enough (a slow disk must still move the counter).
class TdcDiskScanner::BatchingSink : public WalkSink {
 public:
  explicit BatchingSink(TdcDiskScanner& scanner) : scanner_(scanner) {
    batch_.reserve(kBatchFiles);
  }

  void FileFound(std::string_view nativePath, uint64_t size) override {
    if (batch_.empty()) oldest_ = std::chrono::steady_clock::now();
    batch_.push_back({PathFromNative(nativePath), size});
    if (batch_.size() >= kBatchFiles) Flush();
  }

  void FolderEntered() override {
    if (!batch_.empty() && std::chrono::steady_clock::now() - oldest_ >= kBatchAge) Flush();
  }

  void Flush() {
    if (batch_.empty()) return;
    scanner_.HandOver(std::exchange(batch_, {}));
    batch_.reserve(kBatchFiles);
  }

 private:
  TdcDiskScanner& scanner_;
  std::vector<FoundFile> batch_;
  std::chrono::steady_clock::time_point oldest_;
};

TdcDiskScanner::TdcDiskScanner(QObject* parent) : QObject(parent) {}

TdcDiskScanner::~TdcDiskScanner() {
  stop_ = true;
  {
    const std::lock_guard lock(handoffMutex_);
    abandoned_ = true;
  }
  handoffAnswered_.notify_all();
  if (thread_.joinable()) thread_.join();
  // Hand-overs still queued for this object are discarded with it.
}

void TdcDiskScanner::Execute() {
  if (scanning_) return;
  // The previous scan's thread has raised its last event and is ending.
  if (thread_.joinable()) thread_.join();
  scanning_ = true;
  stop_ = false;
  totalFiles_ = 0;
  totalSize_ = 0;
  WalkSettings settings{PathToNative(Folder), SearchMasks::Parse(SearchMask), IncludeSubfolders,
                        OpenFolder};
  thread_ = std::thread([this, settings = std::move(settings)] { Run(settings); });
}

void TdcDiskScanner::Stop() { stop_ = true; }

void TdcDiskScanner::Run(const WalkSettings& settings) {
  BatchingSink sink(*this);
  WalkFolderTree(settings, stop_, sink);
  sink.Flush();
  const std::lock_guard lock(handoffMutex_);
  if (abandoned_) return;
  QMetaObject::invokeMethod(this, "FinishScan", Qt::QueuedConnection);
}

void TdcDiskScanner::HandOver(std::vector<FoundFile> batch) {
  std::unique_lock lock(handoffMutex_);
  if (abandoned_) return;
  pending_ = std::move(batch);
  answered_ = false;
  QMetaObject::invokeMethod(this, "DeliverPending", Qt::QueuedConnection);
  handoffAnswered_.wait(lock, [this] { return answered_ || abandoned_; });
}

void TdcDiskScanner::DeliverPending() {
  std::vector<FoundFile> batch;
  {
    const std::lock_guard lock(handoffMutex_);
    batch.swap(pending_);
  }
  DeliverFiles(batch);
  const std::lock_guard lock(handoffMutex_);
  answered_ = true;
  handoffAnswered_.notify_one();
}

void TdcDiskScanner::DeliverFiles(const std::vector<FoundFile>& batch) {
  for (const FoundFile& file : batch) {
    // Stop may come from a handler of this very batch.
    if (stop_) return;
    ++totalFiles_;
    const auto size = static_cast<long double>(file.size);
    totalSize_ += size;
    if (OnFileFound) OnFileFound(*this, file.path, size);
  }
}

void TdcDiskScanner::FinishScan() {
  scanning_ = false;
  if (OnScanDone) OnScanDone(*this, totalFiles_, totalSize_);
}

}  // namespace kestrova
