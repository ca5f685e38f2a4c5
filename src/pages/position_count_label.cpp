#include "pages/position_count_label.h"

#include "engine/readers/photo_metadata_reader.h"
#include "job/sort_job.h"

namespace kestrova {

PositionCountLabel::PositionCountLabel(const SortJob& job, QWidget* parent)
    : QLabel(parent), job_(job) {
  setObjectName(QStringLiteral("positionCountLabel"));
  setWordWrap(true);
  hide();
}

PositionCountLabel::~PositionCountLabel() {
  stopReading_ = true;
  calls_.Abandon();
  if (reader_.joinable()) reader_.join();
}

QStringList PositionCountLabel::ListMark() const {
  const QList<FoundPhoto>& photos = job_.Photos();
  if (photos.isEmpty()) return {};
  return {QString::number(photos.size()), photos.constFirst().Path, photos.constLast().Path};
}

void PositionCountLabel::ShowCount() {
  show();
  if (reading_) return;
  if (counted_ && countedMark_ == ListMark()) return;
  StartReading();
}

void PositionCountLabel::StartReading() {
  if (reader_.joinable()) reader_.join();  // it has posted its end already
  reading_ = true;
  countedMark_ = ListMark();
  photoPaths_.clear();
  for (const FoundPhoto& photo : job_.Photos()) photoPaths_ << photo.Path;
  withPosition_ = 0;
  setText(tr("Counting the listed photos that carry a position..."));
  setAccessibleName(text());
  reader_ = std::thread([this] {
    PhotoReader reader;
    for (const QString& path : std::as_const(photoPaths_)) {
      if (stopReading_) return;
      if (reader.ReadFile(path).Position) ++withPosition_;
    }
    calls_.Post(readingEnd_);
  });
}

void PositionCountLabel::ShowReadCount() {
  reading_ = false;
  counted_ = true;
  const int listed = static_cast<int>(photoPaths_.size());
  setText(tr("%1 of %2 listed photos carry a position; the others sort as if Country and "
             "City were not chosen.")
              .arg(withPosition_.load())
              .arg(listed));
  setAccessibleName(text());
  if (countedMark_ != ListMark()) StartReading();
}

}  // namespace kestrova
