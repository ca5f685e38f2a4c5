/*
 * Checks how temporary files are named, claimed and swept. A writer creates a file under a fresh
 * name and claims it with a lock; the sweep removes files with such names whose lock nobody holds.
 * The tests play the writer in this process, in a second process and in the moment between
 * creating and claiming.
 */
#include "platform/temp_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>

#include "platform/unique_fd.h"
#include "support/file_tree.h"

namespace kestrova {
namespace {

using test::EntriesBelow;
using test::WriteFile;

TEST(TempFiles, NamesAreKnownByTheirExactForm) {
  EXPECT_TRUE(IsTempName(NewTempName()));
  EXPECT_NE(NewTempName(), NewTempName());
  const struct {
    const char* name;
    bool temp;
  } cases[] = {
      {".kestrova-0123456789abcdef.tmp", true},   {".kestrova-0123456789ABCDEF.tmp", false},
      {".kestrova-0123456789abcde.tmp", false},   {".kestrova-0123456789abcdef.jpg", false},
      {"kestrova-0123456789abcdef.tmp", false},   {".kestrova-0123456789abcdeg.tmp", false},
      {".kestrova-0123456789abcdef.tmp~", false}, {"IMG_0001.JPG", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTempName(c.name), c.temp) << c.name;
}

// A second process holding a temporary file, as a copy in progress in another run does:
// util-linux's flock(1) locks the file and becomes a shell that sleeps until it is killed.
class HoldingProcess {
 public:
  explicit HoldingProcess(const std::string& path) {
    // With --no-fork and exec, the started process itself ends up as the sleep that holds the
    // lock, so killing it leaves no child behind with the lock. "held" is printed only once the
    // lock is taken.
    process_.start("flock", {"--exclusive", "--no-fork", QString::fromStdString(path), "-c",
                             "echo held; exec sleep 60"});
    held_ = process_.waitForReadyRead(10'000) && process_.readAll().startsWith("held");
  }
  ~HoldingProcess() { End(); }
  bool Held() const { return held_; }
  void End() {
    process_.kill();
    // The lock goes when the process ends, so a sweep right after End must not start earlier.
    process_.waitForFinished();
  }

 private:
  QProcess process_;
  bool held_ = false;
};

TEST(TempFiles, OnlyTempFilesWhoseWriterIsGoneAreRemoved) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string abandoned = ".kestrova-000000000000000a.tmp";
  const std::string otherProcess = ".kestrova-000000000000000b.tmp";
  const std::string thisProcess = ".kestrova-000000000000000c.tmp";
  for (const std::string& name : {abandoned, otherProcess, thisProcess, std::string("IMG_0001.JPG"),
                                  std::string(".kestrova-0123.tmp")}) {
    WriteFile(folder + "/" + name, "part of a photo");
  }
  // A folder and a symbolic link with well-formed temporary names must both survive the sweep.
  ASSERT_EQ(::mkdir((folder + "/.kestrova-000000000000000d.tmp").c_str(), 0755), 0);
  ASSERT_EQ(::symlink((folder + "/IMG_0001.JPG").c_str(),
                      (folder + "/.kestrova-000000000000000e.tmp").c_str()),
            0);
  const UniqueFd own(::open((folder + "/" + thisProcess).c_str(), O_WRONLY | O_CLOEXEC));
  // The sweep runs in this same process, so the lock has to count against it too, and own must
  // stay open until the test ends.
  ASSERT_TRUE(ClaimTemp(own.Get()));
  HoldingProcess holder(folder + "/" + otherProcess);
  ASSERT_TRUE(holder.Held()) << "flock(1) did not start";

  std::set<std::string> expected = EntriesBelow(folder);
  expected.erase(abandoned);
  EXPECT_EQ(RemoveAbandonedTemps(folder), 1);
  EXPECT_EQ(EntriesBelow(folder), expected);

  // Once the holder is gone, its file is abandoned too.
  holder.End();
  expected.erase(otherProcess);
  EXPECT_EQ(RemoveAbandonedTemps(folder), 1);
  EXPECT_EQ(EntriesBelow(folder), expected);
  EXPECT_EQ(RemoveAbandonedTemps(folder + "/missing"), 0);
}

TEST(TempFiles, AFileSweptBeforeItsWriterLocksItIsNotClaimed) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/" + NewTempName();
  // Created, not yet locked: a sweep in this moment takes the lock and removes the name.
  const UniqueFd created(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  ASSERT_EQ(RemoveAbandonedTemps(dir.path().toStdString()), 1);
  // The descriptor is still open, but a writer that went on would fill a file that no longer has a
  // name.
  EXPECT_FALSE(ClaimTemp(created.Get())) << "the sweep removed its name";
}

}  // namespace
}  // namespace kestrova
