#include "pages/thumbnail_loader.h"

#include "engine/readers/exif_thumbnail.h"
#include "platform/path_codec.h"

namespace kestrova {
namespace {

// More rows than any screen shows at once.
constexpr size_t kMostWaiting = 256;

QImage Decoded(const std::string& bytes) {
  if (bytes.empty()) return {};
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size()), "JPEG")) {
    return {};
  }
  return image.scaled(ThumbnailLoader::kSide, ThumbnailLoader::kSide, Qt::KeepAspectRatio,
                      Qt::SmoothTransformation);
}

}  // namespace

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {
  thread_ = std::thread([this] { Read(); });
}

ThumbnailLoader::~ThumbnailLoader() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  calls_.Abandon();
  thread_.join();
}

void ThumbnailLoader::Request(int key, const QString& path) {
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back({key, path});
    if (waiting_.size() > kMostWaiting) {
      dropped_.push_back(waiting_.front().Key);
      waiting_.pop_front();
    }
  }
  wake_.notify_one();
}

void ThumbnailLoader::Read() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    const Work work = std::move(waiting_.back());
    waiting_.pop_back();
    lock.unlock();
    QImage thumbnail = Decoded(ReadExifThumbnail(PathToNative(work.Path)));
    lock.lock();
    done_.emplace_back(work.Key, std::move(thumbnail));
    if (!posted_ && !stopping_) {
      posted_ = true;
      calls_.Post(*this);
    }
  }
}

void ThumbnailLoader::RunOnOwner() {
  std::vector<std::pair<int, QImage>> done;
  std::vector<int> dropped;
  {
    const std::lock_guard lock(mutex_);
    posted_ = false;
    done.swap(done_);
    dropped.swap(dropped_);
  }
  for (const int key : dropped) emit Dropped(key);
  for (const auto& [key, thumbnail] : done) emit Loaded(key, thumbnail);
}

void ThumbnailLoader::Drop() {
  const std::lock_guard lock(mutex_);
  posted_ = false;
}

}  // namespace kestrova
