#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/disk_scanner_walk.h"

namespace kestrova {

// Lists the files below Folder that match SearchMask on a thread of its own. Every
// event runs on the thread that owns the scanner (the main thread) while the scanning
// thread waits, in the order the walk produces them; OnScanDone follows the last
// OnFileFound of its scan, whether it completed or was stopped.
//
// Files are handed over in batches (a few hundred, or whatever piled up within a
// fraction of a second), each file still raising its own OnFileFound. Execute and Stop
// belong to the owning thread.
class TdcDiskScanner : public QObject {
  Q_OBJECT
 public:
  using FileFoundEvent =
      std::function<void(TdcDiskScanner& Sender, const QString& FileName, long double FileSize)>;
  using ScanDoneEvent =
      std::function<void(TdcDiskScanner& Sender, int32_t TotalFiles, long double TotalSize)>;

  explicit TdcDiskScanner(QObject* parent = nullptr);
  // Stops a running scan and waits for its thread; no event is raised any more.
  ~TdcDiskScanner() override;
  TdcDiskScanner(const TdcDiskScanner&) = delete;
  TdcDiskScanner& operator=(const TdcDiskScanner&) = delete;

  QString Folder;
  QString SearchMask;  // e.g. "*.jpg; *.jpeg; *.jpe"
  bool IncludeSubfolders = true;
  FileFoundEvent OnFileFound;
  ScanDoneEvent OnScanDone;
  // How folders are opened; empty means ::openat. A seam for tests.
  FolderOpener OpenFolder;

  // Starts a scan of Folder and returns at once. Nothing happens while a scan runs.
  void Execute();
  // Once Stop has returned, the running scan reports no further file; its OnScanDone
  // still comes, with the files reported until then.
  void Stop();
  // From Execute until its OnScanDone has been raised.
  bool Scanning() const { return scanning_; }

 private:
  struct FoundFile {
    QString path;
    uint64_t size;
  };
  class BatchingSink;

  void Run(const WalkSettings& settings);
  void HandOver(std::vector<FoundFile> batch);
  void DeliverFiles(const std::vector<FoundFile>& batch);

 private slots:
  // Queued from the scanning thread, run on the owning thread.
  void DeliverPending();
  void FinishScan();

 private:
  std::thread thread_;
  std::atomic<bool> stop_{false};
  bool scanning_ = false;
  int32_t totalFiles_ = 0;
  long double totalSize_ = 0;

  std::mutex handoffMutex_;
  std::condition_variable handoffAnswered_;
  std::vector<FoundFile> pending_;  // the batch being handed over
  bool answered_ = false;
  bool abandoned_ = false;
};

}  // namespace kestrova
