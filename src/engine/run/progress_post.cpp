#include "engine/run/progress_post.h"

#include <chrono>
#include <utility>

namespace kestrova {
namespace {

constexpr std::chrono::milliseconds kFrame(16);

}  // namespace

ProgressPost::ProgressPost(MainThreadCalls& calls, Show show, ShowReading reading)
    : calls_(calls), show_(std::move(show)), reading_(std::move(reading)) {
  frame_.setSingleShot(true);
  connect(&frame_, &QTimer::timeout, this, &ProgressPost::ShowLatest);
}

void ProgressPost::Offer(int sortedCount, int percent) {
  Leave([&] {
    sortedCount_ = sortedCount;
    percent_ = percent;
    fresh_ = true;
  });
}

void ProgressPost::OfferReading(int done, int total) {
  Leave([&] {
    readDone_ = done;
    readTotal_ = total;
    freshReading_ = true;
  });
}

void ProgressPost::Leave(const std::function<void()>& values) {
  bool post = false;
  {
    const std::lock_guard lock(mutex_);
    values();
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
  int readDone = 0;
  int readTotal = 0;
  bool fresh = false;
  bool freshReading = false;
  {
    const std::lock_guard lock(mutex_);
    posted_ = false;
    fresh = std::exchange(fresh_, false);
    freshReading = std::exchange(freshReading_, false);
    if (!fresh && !freshReading) return;
    sortedCount = sortedCount_;
    percent = percent_;
    readDone = readDone_;
    readTotal = readTotal_;
  }
  sinceShown_.start();
  // The reading comes before the first photo: shown first, so that the count ends it.
  if (freshReading && reading_) reading_(readDone, readTotal);
  if (fresh) show_(sortedCount, percent);
}

void ProgressPost::Finish() {
  frame_.stop();
  ShowLatest();
}

}  // namespace kestrova
