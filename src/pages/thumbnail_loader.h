#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/main_thread_calls.h"

namespace kestrova {

// Reads the thumbnails embedded in photos on a thread of its own and hands them to the main
// thread in batches, without the reader waiting. The latest requests are read first, so
// that the rows a user scrolls to come before those scrolled past; requests beyond the most
// the view can show at once are dropped, oldest first, and told as Dropped. Made, used and
// destroyed on the main thread.
class ThumbnailLoader : public QObject, private PostedCall {
  Q_OBJECT
 public:
  explicit ThumbnailLoader(QObject* parent = nullptr);
  // Stops the reading after the photo in hand and waits for it.
  ~ThumbnailLoader() override;
  ThumbnailLoader(const ThumbnailLoader&) = delete;
  ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

  // Asks for the thumbnail of the photo with this key (the caller's own number) at `path`.
  void Request(int key, const QString& path);

 signals:
  // A thumbnail read and decoded, scaled to fit kSide; a null image when the photo has
  // none.
  void Loaded(int key, const QImage& thumbnail);
  // A request dropped before it was read; ask again when the row is shown again.
  void Dropped(int key);

 public:
  static constexpr int kSide = 48;

 private:
  struct Work {
    int Key = 0;
    QString Path;
  };
  void Read();
  void RunOnOwner() override;
  void Drop() override;

  MainThreadCalls calls_;
  std::mutex mutex_;  // guards everything down to stopping_
  std::condition_variable wake_;
  std::deque<Work> waiting_;
  std::vector<std::pair<int, QImage>> done_;
  std::vector<int> dropped_;
  bool posted_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kestrova
