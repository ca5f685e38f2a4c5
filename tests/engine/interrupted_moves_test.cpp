#include "engine/journal/interrupted_moves.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "support/file_tree.h"

namespace kestrova {
namespace {

// The runs whose half-done moves a new move finishes: only move runs that were cut short
// and that no process holds. A run still going may remove the source itself in a moment;
// a copy run never removes one; an undo begun has its own say.
TEST(InterruptedMovesTest, OnlyKilledMoveRunsNoLongerHeldCount) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  const std::string runs = root + "/runs";
  const FileStamp stamp{5, 1304432530000000000};
  std::string error;
  // Each run published a copy of its own photo; the photo is still at its source.
  const auto run = [&](const std::string& name, bool move) {
    const std::string source = root + "/card/" + name;
    const std::string target = root + "/sorted/" + name;
    test::WriteFile(source, "photo");
    test::WriteFile(target, "photo");
    for (const std::string& path : {source, target}) {
      const struct timespec times[2] = {{1304432530, 0}, {1304432530, 0}};
      ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    std::unique_ptr<RunJournal> journal =
        RunJournal::Create(runs, root + "/sorted", move ? Transfer::Move : Transfer::Copy, error);
    EXPECT_TRUE(journal) << error;
    journal->Intent(move ? Transfer::Move : Transfer::Copy, source, target, stamp,
                    *FileIdAt(target));
    return journal;
  };
  ::mkdir((root + "/card").c_str(), 0755);
  ::mkdir((root + "/sorted").c_str(), 0755);
  run("killed.jpg", true).reset();
  run("copied.jpg", false).reset();
  const std::unique_ptr<RunJournal> going = run("going.jpg", true);
  {
    std::unique_ptr<RunJournal> undone = run("undone.jpg", true);
    const std::string path = undone->Path();
    undone.reset();
    RunJournal::Append(path, error)->UndoStarted();
  }

  const InterruptedMoves moves = InterruptedMoves::FromJournals(runs);
  EXPECT_EQ(moves.All().size(), 1U);
  const InterruptedMoves::Copy* killed = moves.Of(root + "/card/killed.jpg");
  ASSERT_NE(killed, nullptr);
  EXPECT_EQ(killed->Target, root + "/sorted/killed.jpg");

  // A copy that changed since is no longer the one the run left.
  test::WriteFile(root + "/sorted/killed.jpg", "edited");
  EXPECT_EQ(moves.Of(root + "/card/killed.jpg"), nullptr);
}

}  // namespace
}  // namespace kestrova
