/*
 * Arranges the dry-run results in vectors and answers the view from them, with photos and folders
 * known by their position there. SetPhotos places each photo under a folder, then orders each
 * folder's children, which fixes the row numbers the index methods rely on. A model index carries
 * its photo or folder number in the internal id, and a folder exposes just its Shown rows until
 * fetchMore raises that number. Painting a name cell leads through data to Decoration, which asks
 * the loader for a picture and returns a type icon until TakeThumbnail stores the answer and
 * signals the change.
 */
#include "pages/preview_model.h"

#include <QApplication>
#include <QBrush>
#include <QLocale>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "pages/thumbnail_loader.h"

namespace kestrova {
namespace {

constexpr quintptr kPhotoBit = 1;
// Decoded thumbnails kept at a time: a few screens full.
constexpr int kCachedThumbnails = 2000;

// The lowest bit of an internal id tells photos from folders and the rest is the number: folder 3
// becomes 6, photo 3 becomes 7, and Number shifts either back to 3.
quintptr FolderId(int folder) { return static_cast<quintptr>(folder) << 1; }
quintptr PhotoId(int photo) { return (static_cast<quintptr>(photo) << 1) | kPhotoBit; }
bool IsPhoto(const QModelIndex& index) { return (index.internalId() & kPhotoBit) != 0; }
int Number(const QModelIndex& index) { return static_cast<int>(index.internalId() >> 1); }

// The folder icon at a folder's size, centred in the room a photo row's thumbnail takes,
// so that folders do not look larger than their photos.
QIcon FolderIcon() {
  constexpr int kFolderSide = 24;
  QPixmap room(ThumbnailLoader::kSide, ThumbnailLoader::kSide);
  room.fill(Qt::transparent);
  QPainter painter(&room);
  constexpr int kMargin = (ThumbnailLoader::kSide - kFolderSide) / 2;
  painter.drawPixmap(kMargin, kMargin,
                     QApplication::style()->standardIcon(QStyle::SP_DirIcon).pixmap(kFolderSide));
  return QIcon(room);
}

// Without a slash lastIndexOf gives -1, so the whole path is returned.
QString FileName(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// Duplicates keep their own name; the others show the name the run gives them.
QString ShownName(const PreviewPhoto& photo) {
  return photo.Result.Status == PhotoStatus::Duplicate || photo.Result.TargetPath.isEmpty()
             ? FileName(photo.Source)
             : FileName(photo.Result.TargetPath);
}

}  // namespace

PreviewModel::PreviewModel(QObject* parent)
    : QAbstractItemModel(parent),
      loader_(new ThumbnailLoader(this)),
      cache_(kCachedThumbnails),
      folderIcon_(FolderIcon()) {
  // The root must exist from the start, since the index methods read folders_[0] even before
  // SetPhotos is called.
  folders_.emplace_back();
  connect(loader_, &ThumbnailLoader::Loaded, this, &PreviewModel::TakeThumbnail);
  // A row still shown asks again when the view paints it next.
  connect(loader_, &ThumbnailLoader::Dropped, this, [this](int photo) {
    // The number may come from an earlier, longer list, so it is checked before it is used as a
    // position.
    if (photo < 0 || static_cast<size_t>(photo) >= photos_.size()) return;
    thumbnails_[static_cast<size_t>(photo)] = Thumbnail::kUnasked;
    const QModelIndex shown = PhotoIndex(photo, kNameColumn);
    if (shown.isValid()) emit dataChanged(shown, shown, {Qt::DecorationRole});
  });
}

PreviewModel::~PreviewModel() = default;

// The order of steps matters: all photos are placed before any folder is ordered, because rows and
// Shown depend on the complete set of children. The reset around it tells views to drop their
// indexes, whose ids are positions in the vectors replaced here.
void PreviewModel::SetPhotos(std::vector<PreviewPhoto> photos, const QString& destination) {
  beginResetModel();
  destination_ = destination;
  photos_ = std::move(photos);
  folders_.assign(1, Folder());
  folderByPath_.clear();
  // The cache is keyed by photo number, and the numbers now mean other photos.
  cache_.clear();
  thumbnails_.assign(photos_.size(), Thumbnail::kUnasked);
  photoFolder_.assign(photos_.size(), 0);
  photoRow_.assign(photos_.size(), 0);
  failedFolder_ = -1;
  for (int photo = 0; photo < static_cast<int>(photos_.size()); ++photo) Place(photo);
  for (int folder = 0; folder < static_cast<int>(folders_.size()); ++folder) Order(folder);
  endResetModel();
}

int PreviewModel::AddFolder(int parent, const QString& name) {
  const int folder = static_cast<int>(folders_.size());
  folders_.emplace_back();
  folders_.back().Parent = parent;
  folders_.back().Name = name;
  // The parent is looked up by number after emplace_back, because growing the vector can move its
  // folders and would leave an earlier reference dangling.
  folders_[static_cast<size_t>(parent)].Folders.push_back(folder);
  return folder;
}

// Finds a folder by its path below the destination and creates missing levels from the top down.
// For "2024/05" it first calls itself for "2024", which is added under the root, then adds "05"
// below that; later photos with the same path get the stored number.
int PreviewModel::FolderOf(const QString& relativeFolder) {
  if (relativeFolder.isEmpty()) return 0;
  if (const auto found = folderByPath_.constFind(relativeFolder); found != folderByPath_.cend()) {
    return found.value();
  }
  const qsizetype slash = relativeFolder.lastIndexOf(QLatin1Char('/'));
  const int parent = slash < 0 ? 0 : FolderOf(relativeFolder.left(slash));
  const int folder = AddFolder(parent, relativeFolder.mid(slash + 1));
  folderByPath_.insert(relativeFolder, folder);
  return folder;
}

void PreviewModel::Place(int photo) {
  const PhotoStepResult& result = photos_[static_cast<size_t>(photo)].Result;
  int folder = 0;
  if (result.TargetPath.isEmpty()) {
    if (failedFolder_ < 0) failedFolder_ = AddFolder(0, tr("Photos that would fail"));
    folder = failedFolder_;
  } else {
    // The slash keeps a destination "/out" from matching "/output/a.jpg". With "/out/2024/a.jpg"
    // the relative path is "2024/a.jpg" and the folder "2024"; a file directly in the destination
    // goes to the root.
    const QString prefix = destination_ + QLatin1Char('/');
    QString relative = result.TargetPath.startsWith(prefix) ? result.TargetPath.mid(prefix.size())
                                                            : result.TargetPath;
    while (relative.startsWith(QLatin1Char('/'))) relative.remove(0, 1);
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    folder = FolderOf(slash < 0 ? QString() : relative.left(slash));
  }
  photoFolder_[static_cast<size_t>(photo)] = folder;
  folders_[static_cast<size_t>(folder)].Photos.push_back(photo);
  if (result.Status != PhotoStatus::Planned) return;
  // Adds the photo to its folder and each ancestor; the walk ends after the root, whose Parent is
  // -1.
  for (int up = folder; up >= 0; up = folders_[static_cast<size_t>(up)].Parent) {
    ++folders_[static_cast<size_t>(up)].Count;
  }
}

// Gives a folder's children their final rows, subfolders first and photos after them: two folders
// and three photos take rows 0 to 1 and 2 to 4.
void PreviewModel::Order(int folder) {
  Folder& node = folders_[static_cast<size_t>(folder)];
  std::sort(node.Folders.begin(), node.Folders.end(), [this](int a, int b) {
    return folders_[static_cast<size_t>(a)].Name < folders_[static_cast<size_t>(b)].Name;
  });
  // Pairing names with numbers works out each shown name once instead of in every comparison, and
  // photos with equal names fall back to the order of their numbers.
  std::vector<std::pair<QString, int>> named;
  named.reserve(node.Photos.size());
  for (const int photo : node.Photos) {
    named.emplace_back(ShownName(photos_[static_cast<size_t>(photo)]), photo);
  }
  std::sort(named.begin(), named.end());
  int row = 0;
  for (const int child : node.Folders) folders_[static_cast<size_t>(child)].Row = row++;
  for (size_t i = 0; i < named.size(); ++i) {
    node.Photos[i] = named[i].second;
    photoRow_[static_cast<size_t>(named[i].second)] = row++;
  }
  node.Shown = std::min(node.Children(), kBatch);
}

// Returns 0, the root, for a photo index as well as for an invalid one, so callers rule out photos
// first.
int PreviewModel::FolderAt(const QModelIndex& index) const {
  return index.isValid() && !IsPhoto(index) ? Number(index) : 0;
}

QModelIndex PreviewModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() && IsPhoto(parent)) return {};
  const Folder& node = folders_[static_cast<size_t>(FolderAt(parent))];
  // Rows not yet handed out get no index, even though the child exists.
  if (row < 0 || row >= node.Shown || column < 0 || column >= kColumnCount) return {};
  const auto folders = static_cast<int>(node.Folders.size());
  return row < folders
             ? createIndex(row, column, FolderId(node.Folders[static_cast<size_t>(row)]))
             : createIndex(row, column, PhotoId(node.Photos[static_cast<size_t>(row - folders)]));
}

QModelIndex PreviewModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const int folder = IsPhoto(child) ? photoFolder_[static_cast<size_t>(Number(child))]
                                    : folders_[static_cast<size_t>(Number(child))].Parent;
  // Children of the root have an invalid parent, as Qt expects of top-level rows; the root itself
  // never gets an index.
  if (folder <= 0) return {};
  return createIndex(folders_[static_cast<size_t>(folder)].Row, 0, FolderId(folder));
}

int PreviewModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only the first column of a row has children.
  if (parent.isValid() && (IsPhoto(parent) || parent.column() != 0)) return 0;
  return folders_[static_cast<size_t>(FolderAt(parent))].Shown;
}

int PreviewModel::columnCount(const QModelIndex& /*parent*/) const { return kColumnCount; }

bool PreviewModel::hasChildren(const QModelIndex& parent) const {
  if (parent.isValid() && (IsPhoto(parent) || parent.column() != 0)) return false;
  return folders_[static_cast<size_t>(FolderAt(parent))].Children() > 0;
}

bool PreviewModel::canFetchMore(const QModelIndex& parent) const {
  if (parent.isValid() && IsPhoto(parent)) return false;
  const Folder& node = folders_[static_cast<size_t>(FolderAt(parent))];
  return node.Shown < node.Children();
}

void PreviewModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  Folder& node = folders_[static_cast<size_t>(FolderAt(parent))];
  // With 1200 children, Order shows 500; the first call then inserts rows 500 to 999 and the
  // second rows 1000 to 1199. The last row passed to beginInsertRows is inclusive, hence more - 1.
  const int more = std::min(node.Children(), node.Shown + kBatch);
  beginInsertRows(parent, node.Shown, more - 1);
  node.Shown = more;
  endInsertRows();
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  return IsPhoto(index) ? PhotoData(Number(index), index.column(), role)
                        : FolderData(Number(index), index.column(), role);
}

QVariant PreviewModel::FolderData(int folder, int column, int role) const {
  const Folder& node = folders_[static_cast<size_t>(folder)];
  if (role == Qt::DisplayRole && column == kNameColumn) return node.Name;
  if (role == Qt::DisplayRole && column == kCountColumn) return QLocale().toString(node.Count);
  if (role == Qt::DecorationRole && column == kNameColumn) return folderIcon_;
  if (role == Qt::TextAlignmentRole && column == kCountColumn) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

// The first switch settles the roles that need no cell text. Display and tooltip go on to the
// second, so a tooltip repeats the cell's full text.
QVariant PreviewModel::PhotoData(int photo, int column, int role) const {
  const PreviewPhoto& shown = photos_[static_cast<size_t>(photo)];
  const PhotoStepResult& result = shown.Result;
  switch (role) {
    case kStatusRole:
      return QString::fromLatin1(PhotoStatusName(result.Status));
    case kSourceRole:
      return shown.Source;
    case kTargetRole:
      return result.TargetPath;
    case Qt::DecorationRole:
      return column == kNameColumn ? Decoration(photo) : QVariant();
    case Qt::ForegroundRole:
      if (result.Status == PhotoStatus::Failed) return QBrush(Qt::darkRed);
      if (result.Status == PhotoStatus::Duplicate) return QBrush(Qt::darkGray);
      return {};
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      break;
    default:
      return {};
  }
  switch (column) {
    case kNameColumn:
      return ShownName(shown);
    case kOldPathColumn:
      return shown.Source;
    case kNoteColumn:
      if (result.Status == PhotoStatus::Failed) return tr("Would fail: %1").arg(result.Reason);
      if (result.Status == PhotoStatus::Duplicate) {
        return tr("Already in the destination as %1").arg(result.TargetPath);
      }
      if (result.NoExif) return tr("No date found");
      return {};
    default:
      return {};
  }
}

// Called while the view paints, it changes the mutable state although it is const. A photo marked
// kNone or kAsked gets its type icon without another request.
QVariant PreviewModel::Decoration(int photo) const {
  Thumbnail& state = thumbnails_[static_cast<size_t>(photo)];
  if (state == Thumbnail::kRead) {
    if (const QIcon* thumbnail = cache_.object(photo)) return *thumbnail;
    state = Thumbnail::kUnasked;  // dropped from the cache: read again
  }
  const QString& source = photos_[static_cast<size_t>(photo)].Source;
  if (state == Thumbnail::kUnasked) {
    // Marked before the request, so that repainting the row does not ask again.
    state = Thumbnail::kAsked;
    loader_->Request(photo, source);
  }
  return TypeIcon(source);
}

QIcon PreviewModel::TypeIcon(const QString& path) const {
  const QString suffix = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLower();
  if (const auto found = typeIcons_.constFind(suffix); found != typeIcons_.cend()) {
    return found.value();
  }
  // MatchExtension judges by the file name alone, so painting a row does not open the photo.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
  // Falls back from the type's own theme icon to its generic one, then to the style's plain file
  // icon.
  QIcon icon = QIcon::fromTheme(
      type.iconName(), QIcon::fromTheme(type.genericIconName(),
                                        QApplication::style()->standardIcon(QStyle::SP_FileIcon)));
  typeIcons_.insert(suffix, icon);
  return icon;
}

void PreviewModel::TakeThumbnail(int photo, const QImage& thumbnail) {
  if (photo < 0 || static_cast<size_t>(photo) >= photos_.size()) return;
  if (thumbnail.isNull()) {
    // Remembered so that Decoration does not keep asking for a picture that cannot be had.
    thumbnails_[static_cast<size_t>(photo)] = Thumbnail::kNone;
    return;
  }
  thumbnails_[static_cast<size_t>(photo)] = Thumbnail::kRead;
  // The cache owns the icon and may delete older ones to make room. Their photos stay kRead, and
  // Decoration notices the missing entry and asks again.
  cache_.insert(photo, new QIcon(QPixmap::fromImage(thumbnail)));
  const QModelIndex shown = PhotoIndex(photo, kNameColumn);
  if (shown.isValid()) emit dataChanged(shown, shown, {Qt::DecorationRole});
}

QModelIndex PreviewModel::PhotoIndex(int photo, int column) const {
  const int row = photoRow_[static_cast<size_t>(photo)];
  // The view has not been told of rows from Shown onwards, so a change there must not be
  // signalled; the callers check for the invalid index.
  if (row >= folders_[static_cast<size_t>(photoFolder_[static_cast<size_t>(photo)])].Shown) {
    return {};
  }
  return createIndex(row, column, PhotoId(photo));
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kNameColumn:
      return tr("Name");
    case kCountColumn:
      return tr("Photos");
    case kOldPathColumn:
      return tr("Old path");
    case kNoteColumn:
      return tr("Note");
    default:
      return {};
  }
}

}  // namespace kestrova
