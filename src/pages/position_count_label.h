#pragma once

#include <QLabel>
#include <QStringList>
#include <atomic>
#include <thread>

#include "platform/main_thread_calls.h"

namespace kestrova {

struct SortJob;

// Page 2's word on the place parts: how many of the listed photos carry a position, so
// that a person knows what Country and City will do before the run. The photos' headers
// are read on a thread of its own, only once a place part is chosen, and again when the
// list has changed since.
class PositionCountLabel : public QLabel {
  Q_OBJECT
 public:
  PositionCountLabel(const SortJob& job, QWidget* parent);
  ~PositionCountLabel() override;

  // Shows the count, reading the listed photos first unless they were counted already.
  void ShowCount();

 private:
  void StartReading();
  // The worker's count is complete; another reading starts when the list changed.
  void ShowReadCount();
  // A short mark of the listed photos, to tell whether they changed since the count.
  QStringList ListMark() const;

  const SortJob& job_;
  bool reading_ = false;
  bool counted_ = false;
  QStringList countedMark_;
  // Read by the worker; the label looks at the counts once it has finished.
  QStringList photoPaths_;
  std::atomic<int> withPosition_{0};
  std::atomic<bool> stopReading_{false};
  MainThreadCalls calls_;
  PostedFunction readingEnd_{[this] { ShowReadCount(); }};
  std::thread reader_;
};

}  // namespace kestrova
