#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <string>

#include "cli/sort_process.h"
#include "support/file_tree.h"
#include "support/jpeg_fixture.h"

namespace kestrova::test {
namespace {

// A second import of the same card copies nothing and says so; a photo new on the card
// is still copied, and on a move the photos already there stay on the card.
TEST(SkipDuplicates, ASecondImportOfTheSameCardCopiesNothing) {
  QTemporaryDir card;
  QTemporaryDir sorted;
  const QString dcim = card.path() + "/DCIM";
  QDir().mkpath(dcim);
  for (int i = 0; i < 4; ++i) {
    const std::string date = "2011:05:0" + std::to_string(1 + i % 2) + " 10:00:00";
    WriteFile(dcim.toStdString() + "/IMG_" + std::to_string(i) + ".JPG",
              MakePhoto({.date_time_original = date}));
  }
  ASSERT_EQ(RunSort({"--quiet", card.path(), sorted.path()}).ExitCode, 0);
  const Tree imported = ReadTree(sorted.path());

  const SortProcess again =
      RunSort({"--quiet", "--json", "--skip-duplicates", card.path(), sorted.path()});
  ASSERT_EQ(again.ExitCode, 0) << again.Err.toStdString();
  EXPECT_EQ(again.Out.count("\"status\":\"duplicate\""), 4) << again.Out.toStdString();
  EXPECT_NE(again.Out.indexOf("\"duplicates\":4"), -1) << again.Out.toStdString();
  EXPECT_EQ(ReadTree(sorted.path()), imported);

  const std::string added = MakePhoto({.date_time_original = "2011:05:01 11:00:00"});
  WriteFile(dcim.toStdString() + "/IMG_9.JPG", added);
  const Tree card5 = ReadTree(card.path());
  const SortProcess moved =
      RunSort({"--quiet", "--move", "--skip-duplicates", card.path(), sorted.path()});
  ASSERT_EQ(moved.ExitCode, 0) << moved.Err.toStdString();
  EXPECT_NE(moved.Out.indexOf("4 already in the destination"), -1) << moved.Out.toStdString();
  Tree expectedCard = card5;
  expectedCard.erase("DCIM/IMG_9.JPG");
  EXPECT_EQ(ReadTree(card.path()), expectedCard);
  EXPECT_EQ(ReadFile(sorted.path().toStdString() + "/2011/05/01/IMG_9.JPG"), added);
}

// Where the JSON report says the photo from `source` went, or what holds it already.
QString TargetOf(const QByteArray& report, const QString& source) {
  const QJsonArray photos = QJsonDocument::fromJson(report).object()["photos"].toArray();
  for (const QJsonValue& photo : photos) {
    if (photo["source"].toString() == source) return photo["target"].toString();
  }
  return {};
}

// A card imported with checked copies, its destination then re-sorted by hand, is imported
// again and nothing is copied: each photo is known under its new folder and name. A photo
// that the card holds twice is copied once, within the first run.
TEST(SkipDuplicates, PhotosAreKnownWhereverTheyWentAndWithinTheRun) {
  QTemporaryDir card;
  QTemporaryDir sorted;
  const QString dcim = card.path() + "/DCIM";
  QDir().mkpath(dcim);
  for (int i = 0; i < 3; ++i) {
    WriteFile(dcim.toStdString() + "/IMG_" + std::to_string(i) + ".JPG",
              MakePhoto({.date_time_original = "2011:05:0" + std::to_string(1 + i) + " 10:00:00"}));
  }
  QFile::copy(dcim + "/IMG_0.JPG", dcim + "/again.JPG");

  const SortProcess first =
      RunSort({"--quiet", "--json", "--skip-duplicates", "--verify", card.path(), sorted.path()});
  ASSERT_EQ(first.ExitCode, 0) << first.Err.toStdString();
  EXPECT_EQ(first.Out.count("\"status\":\"copied\""), 3) << first.Out.toStdString();
  const QString once = TargetOf(first.Out, dcim + "/IMG_0.JPG");
  const QString twice = TargetOf(first.Out, dcim + "/again.JPG");
  EXPECT_TRUE(once == sorted.path() + "/2011/05/01/again.JPG" ||
              twice == sorted.path() + "/2011/05/01/IMG_0.JPG")
      << once.toStdString() << " " << twice.toStdString();
  EXPECT_EQ(ReadTree(sorted.path()).size(), 3u);

  ASSERT_TRUE(QDir(sorted.path()).rename("2011/05/02", "2011/Trip to the sea"));
  ASSERT_TRUE(QDir(sorted.path()).rename("2011/05/03/IMG_2.JPG", "2011/05/03/best.jpg"));
  const Tree resorted = ReadTree(sorted.path());
  const SortProcess again =
      RunSort({"--quiet", "--json", "--skip-duplicates", card.path(), sorted.path()});
  ASSERT_EQ(again.ExitCode, 0) << again.Err.toStdString();
  EXPECT_EQ(again.Out.count("\"status\":\"duplicate\""), 4) << again.Out.toStdString();
  EXPECT_NE(again.Out.indexOf("\"duplicate_of\":\"" + sorted.path().toUtf8() +
                              "/2011/Trip to the sea/IMG_1.JPG\""),
            -1)
      << again.Out.toStdString();
  EXPECT_EQ(TargetOf(again.Out, dcim + "/IMG_2.JPG"), sorted.path() + "/2011/05/03/best.jpg");
  EXPECT_EQ(ReadTree(sorted.path()), resorted);
}

}  // namespace
}  // namespace kestrova::test
