#include "engine/repeated_photos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/file_tree.h"
#include "support/qt_printers.h"

namespace kestrova {
namespace {

// Photos below <tmp>: Trip/a.jpg, Trip/day1/b.jpg, Trip/day1/c.jpg, Other/b.jpg, and a
// link Linked -> Trip/day1.
using Folders = QList<std::pair<QString, QStringList>>;

class RepeatedPhotos : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* photo : {"Trip/a.jpg", "Trip/day1/b.jpg", "Trip/day1/c.jpg", "Other/b.jpg"}) {
      const QString path = Path(photo);
      QDir().mkpath(path.left(path.lastIndexOf('/')));
      test::WriteFile(path.toStdString(), photo);
    }
    ASSERT_EQ(::symlink(Path("Trip/day1").toLocal8Bit().constData(),
                        Path("Linked").toLocal8Bit().constData()),
              0);
  }

  QString Path(const QString& below) const { return dir.path() + "/" + below; }

  // Fills the job as scans of `folders`, in this order, leave it: each folder's photos,
  // with sizes that tell the entries apart.
  void Scan(SortJob& job, const Folders& folders) const {
    for (const auto& [folder, photos] : folders) {
      job.SourceFolders << Path(folder);
      job.SourceFolderCounts << QString::number(photos.size());
      for (const QString& photo : photos) {
        job.AppendFoundPhoto(Path(folder + "/" + photo), job.PhotoPaths.size());
        job.TotalPhotoBytes += 1;
      }
    }
  }

  QStringList PathsOf(const Folders& folders) const {
    SortJob job;
    Scan(job, folders);
    return job.PhotoPaths;
  }

  QTemporaryDir dir;
};

TEST_F(RepeatedPhotos, EachFileIsKeptOnceInItsFirstPlace) {
  const QStringList trip = {"a.jpg", "day1/b.jpg", "day1/c.jpg"};
  const QStringList day1 = {"b.jpg", "c.jpg"};
  const struct {
    const char* what;
    Folders folders;
    QStringList kept;  // below <tmp>
  } cases[] = {
      {"folder, then its subfolder",
       {{"Trip", trip}, {"Trip/day1", day1}},
       PathsOf({{"Trip", trip}})},
      {"subfolder, then its folder",
       {{"Trip/day1", day1}, {"Trip", trip}},
       {Path("Trip/day1/b.jpg"), Path("Trip/day1/c.jpg"), Path("Trip/a.jpg")}},
      {"the same folder twice",
       {{"Trip/day1", day1}, {"Trip/day1", day1}},
       PathsOf({{"Trip/day1", day1}})},
      {"a folder and a link to it",
       {{"Trip/day1", day1}, {"Linked", day1}},
       PathsOf({{"Trip/day1", day1}})},
      {"a folder and a path with \"..\" into it",
       {{"Trip", trip}, {"Other/../Trip/day1", day1}},
       PathsOf({{"Trip", trip}})},
      {"folders apart keep photos of one name",
       {{"Trip/day1", day1}, {"Other", {"b.jpg"}}},
       {Path("Trip/day1/b.jpg"), Path("Trip/day1/c.jpg"), Path("Other/b.jpg")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SortJob job;
    Scan(job, c.folders);
    SortJob scanned;
    Scan(scanned, c.folders);
    EXPECT_EQ(DropRepeatedPhotos(job), scanned.PhotoPaths.size() - c.kept.size());
    EXPECT_EQ(job.PhotoPaths, c.kept);
    // Names and sizes stay with their paths; what page 1 shows stays as it was.
    for (qsizetype i = 0; i < job.PhotoPaths.size(); ++i) {
      const qsizetype at = scanned.PhotoPaths.indexOf(job.PhotoPaths[i]);
      EXPECT_EQ(job.PhotoNames[i], scanned.PhotoNames[at]);
      EXPECT_EQ(job.PhotoSizes[i], scanned.PhotoSizes[at]);
    }
    EXPECT_EQ(job.SourceFolders, scanned.SourceFolders);
    EXPECT_EQ(job.SourceFolderCounts, scanned.SourceFolderCounts);
    EXPECT_EQ(job.TotalPhotoBytes, scanned.TotalPhotoBytes);
  }
}

}  // namespace
}  // namespace kestrova
