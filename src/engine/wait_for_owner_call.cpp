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
};

// Gives the answer when the queued call is destroyed: after it ran, or unrun when its
// receiver was deleted first. Either way the waiting thread goes on.
class AnswerOnDestruction {
 public:
  explicit AnswerOnDestruction(std::shared_ptr<Answer> answer) : answer_(std::move(answer)) {}
  AnswerOnDestruction(const AnswerOnDestruction&) = delete;
  AnswerOnDestruction& operator=(const AnswerOnDestruction&) = delete;
  ~AnswerOnDestruction() {
    {
      const std::lock_guard lock(answer_->mutex);
      answer_->given.store(true, std::memory_order_release);
    }
    answer_->arrived.notify_one();
  }

 private:
  std::shared_ptr<Answer> answer_;
};

}  // namespace

void WaitForOwnerCall(QObject& receiver, const std::function<void()>& call) {
  auto answer = std::make_shared<Answer>();
  auto guard = std::make_shared<AnswerOnDestruction>(answer);
  QMetaObject::invokeMethod(
      &receiver, [&call, guard = std::move(guard)] { call(); }, Qt::QueuedConnection);

  // Watching only pays where the owner can run meanwhile on another core. Asked once: the
  // library reads the answer from a system file each time.
  static const bool kOwnerRunsBeside = std::thread::hardware_concurrency() > 1;
  if (kOwnerRunsBeside) {
    const auto until = std::chrono::steady_clock::now() + kWatchFor;
    while (!answer->given.load(std::memory_order_acquire) &&
           std::chrono::steady_clock::now() < until) {
    }
  }
  std::unique_lock lock(answer->mutex);
  answer->arrived.wait(lock, [&] { return answer->given.load(std::memory_order_acquire); });
}

}  // namespace kestrova
