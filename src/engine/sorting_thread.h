#pragma once

#include <QObject>
#include <QThread>
#include <functional>

#include "engine/sort_options.h"

namespace kestrova {

struct SortJob;
class TImageEnIO;

// What the end of a run needs to tell the user.
struct RunSummary {
  int failed = 0;       // photos that could not be copied or moved
  bool copied = true;   // the run copied (else moved)
  bool noExif = false;  // some photos had no usable date
};

// The main-thread side of a run: every step that touches a widget or the user. The
// worker hands each call over and waits for it, so they run in order on the main thread.
class SortRunHost : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // The counter shows sortedCount; the bar shows percent unless it is negative.
  virtual void ShowProgress(int sortedCount, int percent) = 0;
  // Everything after the loop: bar to 100, dialog closed, messages, question, job
  // emptied, buttons back, grid emptied, bar to 0, page 1, shortcut.
  virtual void FinishRun(const RunSummary& summary) = 0;
};

// One photo's step of a run: reads nothing but what it is given; true when the photo was
// copied or moved, false when that failed (the run counts it and goes on).
using PhotoStepFunction = std::function<bool(int index)>;

// The worker of one run: photos strictly in list order, StopRequested tested before
// each, one hand-over to the main thread per photo. It disposes of itself when done.
class TSortingThread : public QThread {
  Q_OBJECT
 public:
  TSortingThread(SortJob& job, TImageEnIO& reader, PhotoStepFunction step, SortRunHost& host);

  // The percent published after photo i of n (n > 1): i * 100 / (n - 1), half to even.
  static int ProgressFor(int i, int n);

 protected:
  void run() override;

 private:
  void Execute();
  void SetProgress(int sortedCount);
  void SortingCompleteProc(const RunSummary& summary);
  void OnMainThread(const std::function<void()>& call);

  SortJob& job_;
  TImageEnIO& reader_;
  PhotoStepFunction step_;
  SortRunHost& host_;
};

}  // namespace kestrova
