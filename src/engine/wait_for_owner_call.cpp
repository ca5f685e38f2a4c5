#include "engine/wait_for_owner_call.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace kestrova {
namespace {

// Long enough for the owner to wake and run a small call, short enough that a slow
// call (a repaint, a message box) costs next to nothing in wasted time.
constexpr auto kWatchFor = std::chrono::microseconds(200);

struct Answer {
  std::atomic<bool> given{false};
  std::mutex mutex;
  std::condition_variable arrived;

  void Give() {
    {
      const std::lock_guard lock(mutex);
      given.store(true, std::memory_order_release);
    }
    arrived.notify_one();
  }
};

}  // namespace

void WaitForOwnerCall(QObject& receiver, const std::function<void()>& call) {
  auto answer = std::make_shared<Answer>();
  // Qt drops the calls queued for a receiver that is deleted before they run; the caller
  // goes on all the same.
  const QMetaObject::Connection dropped =
      QObject::connect(&receiver, &QObject::destroyed, [answer] { answer->Give(); });
  QMetaObject::invokeMethod(
      &receiver,
      [&call, answer] {
        call();
        answer->Give();
      },
      Qt::QueuedConnection);

  // Watching only pays where the owner can run meanwhile on another core. Asked once: the
  // library reads the answer from a system file each time.
  static const bool kOwnerRunsBeside = std::thread::hardware_concurrency() > 1;
  if (kOwnerRunsBeside) {
    const auto until = std::chrono::steady_clock::now() + kWatchFor;
    while (!answer->given.load(std::memory_order_acquire) &&
           std::chrono::steady_clock::now() < until) {
    }
  }
  {
    std::unique_lock lock(answer->mutex);
    answer->arrived.wait(lock, [&] { return answer->given.load(std::memory_order_acquire); });
  }
  QObject::disconnect(dropped);
}

}  // namespace kestrova
