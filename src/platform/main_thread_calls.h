#pragma once

#include <QObject>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/unique_fd.h"

class QSocketNotifier;

namespace kestrova {

// A call that a worker posts to the owner's thread without waiting for it (see
// MainThreadCalls::Post).
class PostedCall {
 public:
  // On the owner's thread.
  virtual void RunOnOwner() = 0;
  // On the owner's thread, in place of RunOnOwner, when the owner has given up its calls.
  virtual void Drop() {}

 protected:
  PostedCall() = default;
  ~PostedCall() = default;
  PostedCall(const PostedCall&) = default;
  PostedCall& operator=(const PostedCall&) = default;
};

// A call that a worker posts each time it ends a piece of work (a scan's end, a reading's
// end): it runs `run` on the owner's thread. One hand-over at a time.
class PostedFunction final : public PostedCall {
 public:
  explicit PostedFunction(std::function<void()> run) : run_(std::move(run)) {}
  void RunOnOwner() override { run_(); }

 private:
  std::function<void()> run_;
};

// Runs calls from a worker on the thread that made this object (the main thread), one at
// a time and in the order given, and lets the worker wait for each. The calls travel
// through a pipe that the owner's event loop watches: plain system calls, whose order a
// thread sanitizer sees, instead of Qt's event queue, whose locks it cannot see.
// It must outlive every call handed to it.
class MainThreadCalls : public QObject {
  Q_OBJECT
 public:
  explicit MainThreadCalls(QObject* parent = nullptr);

  // From a thread other than the owner's: runs `call` there and returns once it has run.
  // The worker first watches for the answer for a few microseconds before it sleeps: a run
  // hands over once per photo, and waking a sleeping thread would otherwise cost as much
  // as moving a photo.
  void Call(const std::function<void()>& call);
  // From a thread other than the owner's: runs `call` there, in order with every call
  // handed over before and after it, and returns at once. `call` must stay alive until it
  // has run.
  void Post(PostedCall& call);
  // On the owner's thread, before a worker that may still hand calls over is joined: every
  // call waiting, and every one handed over later, is dropped instead of run, and a worker
  // waiting for one goes on.
  void Abandon();

 private:
  void Send(PostedCall* call);
  void RunHandedCalls();

  std::mutex handOver_;
  bool abandoned_ = false;  // guarded by handOver_
  UniqueFd readEnd_;
  UniqueFd writeEnd_;
  QSocketNotifier* notifier_;
};

}  // namespace kestrova
