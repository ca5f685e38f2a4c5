#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <mutex>

#include "platform/main_thread_calls.h"

namespace kestrova {

// A run's counter and bar, handed to the main thread without the worker waiting: the
// worker leaves the latest values, at most one hand-over is on its way at a time, and the
// main thread shows at most one update per frame (about 60 a second). Waiting for the main
// thread after every photo cost a move run a third of its time.
class ProgressPost : public QObject, private PostedCall {
  Q_OBJECT
 public:
  using Show = std::function<void(int sortedCount, int percent)>;
  // How far reading the destination for its index has come.
  using ShowReading = std::function<void(int done, int total)>;

  // On the main thread.
  ProgressPost(MainThreadCalls& calls, Show show, ShowReading reading = {});

  // On the worker: the values after a photo.
  void Offer(int sortedCount, int percent);
  // On the worker: the values after a file of the destination was read.
  void OfferReading(int done, int total);
  // On the main thread, once the worker has offered its last values: shows them now if they
  // are not shown yet; no frame is waited for any more.
  void Finish();

 private:
  void RunOnOwner() override;
  void ShowLatest();
  // Sets the latest values under the lock and posts a hand-over unless one is on its way.
  void Leave(const std::function<void()>& values);

  MainThreadCalls& calls_;
  Show show_;
  ShowReading reading_;
  QTimer frame_;
  QElapsedTimer sinceShown_;
  std::mutex mutex_;  // guards the three below
  int sortedCount_ = 0;
  int percent_ = -1;
  int readDone_ = 0;
  int readTotal_ = 0;
  bool fresh_ = false;         // offered and not shown yet
  bool freshReading_ = false;  // the same for the reading
  bool posted_ = false;        // a hand-over is on its way or waiting for the next frame
};

}  // namespace kestrova
