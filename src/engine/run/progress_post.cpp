#include "engine/run/progress_post.h"

#include <chrono>
#include <utility>

namespace kestrova {
namespace {

constexpr std::chrono::milliseconds kFrame(16);

}  // namespace

ProgressPost::ProgressPost(MainThreadCalls& calls, Show show)
    : calls_(calls), show_(std::move(show)) {
  frame_.setSingleShot(true);
  connect(&frame_, &QTimer::timeout, this, &ProgressPost::ShowLatest);
}

void ProgressPost::Offer(int sortedCount, int percent) {
  bool post = false;
  {
    const std::lock_guard lock(mutex_);
    sortedCount_ = sortedCount;
    percent_ = percent;
    fresh_ = true;
    post = !std::exchange(posted_, true);
  }
  if (post) calls_.Post(*this);
}

void ProgressPost::RunOnOwner() {
  const auto shownAgo =
      std::chrono::milliseconds(sinceShown_.isValid() ? sinceShown_.elapsed() : kFrame.count());
  if (shownAgo < kFrame) {
    frame_.start(kFrame - shownAgo);
    return;
  }
  ShowLatest();
}

void ProgressPost::ShowLatest() {
  int sortedCount = 0;
  int percent = 0;
  {
    const std::lock_guard lock(mutex_);
    posted_ = false;
    if (!std::exchange(fresh_, false)) return;
    sortedCount = sortedCount_;
    percent = percent_;
  }
  sinceShown_.start();
  show_(sortedCount, percent);
}

void ProgressPost::Finish() {
  frame_.stop();
  ShowLatest();
}

}  // namespace kestrova
