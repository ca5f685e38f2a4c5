#pragma once

#include <QAbstractItemModel>
#include <QCache>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QModelIndex>
#include <QString>
#include <vector>

#include "engine/run/photo_step.h"

namespace kestrova {

class ThumbnailLoader;

// One photo of a dry run: where it is and what the run would do with it.
struct PreviewPhoto {
  QString Source;
  PhotoStepResult Result;
};

// The tree a run would make under its destination, from the results of a dry run: folders
// with the number of photos each would get (its subfolders' included), and in each folder
// its photos with their new names, old paths and thumbnails. Photos that would fail are
// shown in the folder planned for them, or under a folder of their own when the rules
// planned none; duplicates in the folder of the file that holds them already.
//
// The folders are indexed once when the results are set, in one pass; rows are handed to
// the view a batch at a time as it asks for them (fetchMore), and a photo's thumbnail is
// read, off the main thread, only when the view first asks for it.
class PreviewModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  enum Column { kNameColumn, kCountColumn, kOldPathColumn, kNoteColumn, kColumnCount };
  enum Role {
    // A photo row's status word as kestrova-sort --json writes it ("planned", "duplicate",
    // "failed"); none for a folder.
    kStatusRole = Qt::UserRole + 1,
    // A photo row's source and target paths (the target as the dry run gave it).
    kSourceRole,
    kTargetRole,
  };
  // Rows handed to the view at a time.
  static constexpr int kBatch = 500;

  explicit PreviewModel(QObject* parent = nullptr);
  ~PreviewModel() override;

  // The results of a dry run into `destination`, in any order.
  void SetPhotos(std::vector<PreviewPhoto> photos, const QString& destination);

  QModelIndex index(int row, int column, const QModelIndex& parent) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  bool hasChildren(const QModelIndex& parent) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Folder {
    int Parent = -1;
    int Row = 0;  // among its parent's children
    QString Name;
    std::vector<int> Folders;
    std::vector<int> Photos;
    int Count = 0;  // photos the run would put into it and below it
    int Shown = 0;  // rows handed to the view
    int Children() const { return static_cast<int>(Folders.size() + Photos.size()); }
  };
  // A photo's thumbnail: not asked for yet, being read, read (and cached while it fits),
  // or none in the photo.
  enum class Thumbnail : char { kUnasked, kAsked, kRead, kNone };

  int AddFolder(int parent, const QString& name);
  int FolderOf(const QString& relativeFolder);
  void Place(int photo);
  void Order(int folder);
  int FolderAt(const QModelIndex& index) const;  // of a folder row, or the root
  QVariant FolderData(int folder, int column, int role) const;
  QVariant PhotoData(int photo, int column, int role) const;
  QVariant Decoration(int photo) const;
  QIcon TypeIcon(const QString& path) const;
  void TakeThumbnail(int photo, const QImage& thumbnail);
  QModelIndex PhotoIndex(int photo, int column) const;

  QString destination_;
  std::vector<PreviewPhoto> photos_;
  std::vector<int> photoFolder_;  // each photo's folder
  std::vector<int> photoRow_;     // and its row there
  std::vector<Folder> folders_;   // the root first
  QHash<QString, int> folderByPath_;
  int failedFolder_ = -1;  // of the photos the rules planned no target for
  ThumbnailLoader* loader_;
  mutable std::vector<Thumbnail> thumbnails_;
  QCache<int, QIcon> cache_;
  mutable QHash<QString, QIcon> typeIcons_;
  QIcon folderIcon_;
};

}  // namespace kestrova
