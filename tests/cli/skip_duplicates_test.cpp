#include <gtest/gtest.h>

#include <QDir>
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

}  // namespace
}  // namespace kestrova::test
