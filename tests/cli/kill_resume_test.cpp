#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <vector>

#include "cli/sort_process.h"
#include "platform/path_codec.h"
#include "support/capture_table.h"
#include "support/file_tree.h"
#include "support/jpeg_fixture.h"

namespace kestrova::test {
namespace {

// A move across file systems, killed with SIGKILL right after its k-th file operation,
// loses no photo, and a second run finishes it: every photo at its target once, none left
// at the source, and no temporary file of the killed run left behind.

constexpr int kPhotos = 300;

struct Photo {
  std::string source;  // below the card folder
  std::string target;  // below the destination
  std::string bytes;
};

const std::vector<Photo>& Photos() {
  static const std::vector<Photo> photos = [] {
    std::vector<Photo> list;
    for (int i = 0; i < kPhotos; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
      char date[32];
      const int day = 1 + i % 12;
      std::snprintf(date, sizeof date, "2011:05:%02d 10:%02d:%02d", day, i / 60, i % 60);
      char folder[16];
      std::snprintf(folder, sizeof folder, "2011/05/%02d/", day);
      const std::string camera = i < kPhotos / 2 ? "DCIM/100CANON/" : "DCIM/101CANON/";
      list.push_back({camera + name, folder + std::string(name),
                      MakePhoto({.date_time_original = date, .date_time = date})});
    }
    return list;
  }();
  return photos;
}

bool IsLeftoverTemp(const std::string& entry) {
  const size_t slash = entry.rfind('/');
  return entry.compare(slash == std::string::npos ? 0 : slash + 1, 10, ".kestrova-") == 0;
}

// The files below `root` other than leftover temporary copies.
std::set<std::string> PhotoFilesBelow(const std::string& root) {
  std::set<std::string> files;
  for (const std::string& entry : EntriesBelow(root)) {
    if (entry.back() != '/' && !IsLeftoverTemp(entry)) files.insert(entry);
  }
  return files;
}

// k: the file operation after which the first run is killed.
class KillAndResumeTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!ShmIsAnotherFileSystem()) {
      GTEST_SKIP() << "needs /dev/shm on another file system than the temporary folder";
    }
  }
};

TEST_P(KillAndResumeTest, NoPhotoIsLostAndASecondRunFinishesTheMove) {
  const int k = GetParam();
  QTemporaryDir card;
  QTemporaryDir sorted(QStringLiteral("/dev/shm/kestrova-kill-XXXXXX"));
  ASSERT_TRUE(card.isValid() && sorted.isValid());
  const std::string cardPath = PathToNative(card.path()) + "/";
  const std::string sortedPath = PathToNative(sorted.path()) + "/";
  for (const Photo& photo : Photos()) {
    QDir().mkpath(card.path() + "/" + PathFromNative(photo.source).section('/', 0, -2));
    WriteFile(cardPath + photo.source, photo.bytes);
  }
  const QStringList arguments = {"--move", "--quiet", card.path(), sorted.path()};

  const SortProcess killed =
      RunSort(arguments, {{"KESTROVA_SORT_KILL_AFTER_OPS", QString::number(k)}});
  ASSERT_TRUE(killed.Crashed) << "the run ended before its operation " << k;
  for (const Photo& photo : Photos()) {
    const bool atSource = ReadFile(cardPath + photo.source) == photo.bytes;
    const bool atTarget = ReadFile(sortedPath + photo.target) == photo.bytes;
    ASSERT_TRUE(atSource || atTarget) << photo.source;
  }
  // Nothing half-made under a final name.
  for (const std::string& file : PhotoFilesBelow(sortedPath)) {
    const Photo& photo = Photos()[std::stoul(file.substr(file.rfind('_') + 1))];
    ASSERT_EQ(file, photo.target);
    ASSERT_EQ(ReadFile(sortedPath + file), photo.bytes) << file << " is not whole";
  }

  const SortProcess resumed = RunSort(arguments);
  ASSERT_EQ(resumed.ExitCode, 0) << resumed.Out.toStdString() << resumed.Err.toStdString();
  for (const Photo& photo : Photos()) {
    ASSERT_EQ(ReadFile(sortedPath + photo.target), photo.bytes) << photo.target;
  }
  EXPECT_EQ(PhotoFilesBelow(sortedPath).size(), static_cast<size_t>(kPhotos)) << "none twice";
  for (const std::string& entry : EntriesBelow(sortedPath)) {
    EXPECT_FALSE(IsLeftoverTemp(entry)) << entry << " outlived the run that left it";
  }
  EXPECT_TRUE(PhotoFilesBelow(cardPath).empty()) << "none left at the source";
}

// Every operation of the first photo (its folders, the copy, publishing it, removing the
// source), a whole photo's worth in the middle of the run (at most 13 operations each),
// and two points between.
std::vector<int> KillPoints() {
  std::vector<int> points;
  for (int k = 1; k <= 17; ++k) points.push_back(k);
  for (int k = 1500; k <= 1512; ++k) points.push_back(k);
  points.push_back(777);
  points.push_back(2345);
  return points;
}

INSTANTIATE_TEST_SUITE_P(AfterOperation, KillAndResumeTest, ::testing::ValuesIn(KillPoints()));

// The same with sidecars: a photo and its .xmp, killed at every operation of the first
// photos, between the photo and its sidecar included. Each file is whole at one of its
// places, and a second run leaves each photo with its sidecar beside it.
class KillWithSidecarsTest : public KillAndResumeTest {};

TEST_P(KillWithSidecarsTest, APhotoAndItsSidecarEndTogether) {
  constexpr int kWithSidecars = 4;
  QTemporaryDir card;
  QTemporaryDir sorted(QStringLiteral("/dev/shm/kestrova-kill-XXXXXX"));
  ASSERT_TRUE(card.isValid() && sorted.isValid());
  const std::string cardPath = PathToNative(card.path()) + "/";
  const std::string sortedPath = PathToNative(sorted.path()) + "/";
  std::vector<std::pair<std::string, std::string>> files;  // source, target below the roots
  for (int i = 0; i < kWithSidecars; ++i) {
    const Photo& photo = Photos()[static_cast<size_t>(i)];
    const auto stem = [](const std::string& path) { return path.substr(0, path.rfind('.')); };
    files.emplace_back(photo.source, photo.target);
    files.emplace_back(stem(photo.source) + ".xmp", stem(photo.target) + ".xmp");
    QDir().mkpath(card.path() + "/" + PathFromNative(photo.source).section('/', 0, -2));
    WriteFile(cardPath + photo.source, photo.bytes);
    WriteFile(cardPath + files.back().first, "xmp of " + photo.source);
  }
  const auto bytesOf = [&](const std::pair<std::string, std::string>& file) {
    return *ReadFile(cardPath + file.first);
  };
  std::vector<std::string> bytes;
  for (const auto& file : files) bytes.push_back(bytesOf(file));
  const QStringList arguments = {"--move", "--quiet", "--types", "all", card.path(), sorted.path()};

  const SortProcess killed =
      RunSort(arguments, {{"KESTROVA_SORT_KILL_AFTER_OPS", QString::number(GetParam())}});
  ASSERT_TRUE(killed.Crashed) << "the run ended before its operation " << GetParam();
  for (size_t i = 0; i < files.size(); ++i) {
    const bool atSource = ReadFile(cardPath + files[i].first) == bytes[i];
    const bool atTarget = ReadFile(sortedPath + files[i].second) == bytes[i];
    ASSERT_TRUE(atSource || atTarget) << files[i].first;
  }

  const SortProcess resumed = RunSort(arguments);
  ASSERT_EQ(resumed.ExitCode, 0) << resumed.Out.toStdString() << resumed.Err.toStdString();
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(ReadFile(sortedPath + files[i].second), bytes[i]) << files[i].second;
  }
  EXPECT_EQ(PhotoFilesBelow(sortedPath).size(), files.size()) << "none twice";
  EXPECT_TRUE(PhotoFilesBelow(cardPath).empty()) << "none left at the source";
}

// Every operation of the first two photos and their sidecars.
std::vector<int> SidecarKillPoints() {
  std::vector<int> points;
  for (int k = 1; k <= 26; ++k) points.push_back(k);
  return points;
}

INSTANTIATE_TEST_SUITE_P(AfterOperation, KillWithSidecarsTest,
                         ::testing::ValuesIn(SidecarKillPoints()));

// The same with captures: a raw+JPEG pair with its .xmp and a Live Photo tied by its
// content identifier, whose names are taken in the destination so that each capture
// takes " (2)", killed at every operation of the first files, between two files of a
// capture included. A second run finishes each capture under its one number.
class KillWithCapturesTest : public KillAndResumeTest {};

TEST_P(KillWithCapturesTest, ASecondRunFinishesACaptureUnderItsOneNumber) {
  QTemporaryDir card;
  QTemporaryDir sorted(QStringLiteral("/dev/shm/kestrova-kill-XXXXXX"));
  ASSERT_TRUE(card.isValid() && sorted.isValid());
  const std::string cardPath = PathToNative(card.path()) + "/";
  const std::string sortedPath = PathToNative(sorted.path()) + "/";
  const std::vector<CaptureRow> rows(CaptureTable().begin(), CaptureTable().begin() + 6);
  std::vector<std::pair<std::string, std::string>> files;  // source, target below the roots
  for (const CaptureRow& row : rows) {
    QDir().mkpath(card.path() + "/" + PathFromNative(row.Source).section('/', 0, -2));
    WriteFile(cardPath + row.Source, row.Bytes);
    const bool taken = row.Source.starts_with("DCIM/IMG_0001") || row.Source.starts_with("Phone/");
    files.emplace_back(row.Source, WithNumber(row.Kept, taken ? 2 : 1));
  }
  QDir().mkpath(sorted.path() + "/2024/05/01");
  QDir().mkpath(sorted.path() + "/2024/06/01");
  WriteFile(sortedPath + "2024/05/01/IMG_0001.CR2", "someone else's raw");
  WriteFile(sortedPath + "2024/06/01/IMG_1001.MOV", "someone else's video");
  const QStringList arguments = {"--move", "--quiet", "--types", "all", card.path(), sorted.path()};

  const SortProcess killed =
      RunSort(arguments, {{"KESTROVA_SORT_KILL_AFTER_OPS", QString::number(GetParam())}});
  ASSERT_TRUE(killed.Crashed) << "the run ended before its operation " << GetParam();
  for (size_t i = 0; i < files.size(); ++i) {
    const bool atSource = ReadFile(cardPath + files[i].first) == rows[i].Bytes;
    const bool atTarget = ReadFile(sortedPath + files[i].second) == rows[i].Bytes;
    ASSERT_TRUE(atSource || atTarget) << files[i].first;
  }

  const SortProcess resumed = RunSort(arguments);
  ASSERT_EQ(resumed.ExitCode, 0) << resumed.Out.toStdString() << resumed.Err.toStdString();
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(ReadFile(sortedPath + files[i].second), rows[i].Bytes) << files[i].second;
  }
  EXPECT_EQ(PhotoFilesBelow(sortedPath).size(), files.size() + 2) << "none twice";
  EXPECT_TRUE(PhotoFilesBelow(cardPath).empty()) << "none left at the source";
}

// Every operation of the first captures.
std::vector<int> CaptureKillPoints() {
  std::vector<int> points;
  for (int k = 1; k <= 40; ++k) points.push_back(k);
  return points;
}

INSTANTIATE_TEST_SUITE_P(AfterOperation, KillWithCapturesTest,
                         ::testing::ValuesIn(CaptureKillPoints()));

}  // namespace
}  // namespace kestrova::test
