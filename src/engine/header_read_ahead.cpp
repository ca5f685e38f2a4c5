/*
 * Reads photo headers on a thread of its own and hands them out in path order, with at most depth_
 * results waiting.
 */
#include "engine/header_read_ahead.h"

#include <utility>

namespace kestrova {

HeaderReadAhead::HeaderReadAhead(const QStringList& paths, size_t depth)
    : paths_(paths), depth_(depth), thread_([this] { ReadAll(); }) {}

HeaderReadAhead::~HeaderReadAhead() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

TIOParamsVals HeaderReadAhead::TakeNext() {
  std::unique_lock lock(mutex_);
  // Call at most once per path; after the last result this wait would not end.
  changed_.wait(lock, [this] { return !ready_.empty(); });
  TIOParamsVals params = std::move(ready_.front());
  ready_.pop_front();
  lock.unlock();
  changed_.notify_all();
  return params;
}

void HeaderReadAhead::ReadAll() {
  for (const QString& path : paths_) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stop_ || ready_.size() < depth_; });
      if (stop_) return;
    }
    // Read without the lock, so TakeNext can fetch finished results meanwhile.
    reader_.ParamsFromFile(path);
    {
      const std::lock_guard lock(mutex_);
      ready_.push_back(std::move(reader_.Params));
    }
    changed_.notify_all();
  }
}

}  // namespace kestrova
