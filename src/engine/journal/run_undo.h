#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <string>

#include "engine/journal/run_journal.h"
#include "platform/file_op_hook.h"

namespace kestrova {

enum class UndoOutcome {
  MovedBack,    // a moved file is at its source again
  Removed,      // a copy the run made is gone
  NothingToDo,  // undone before, or never published
  Left,         // changed since the run, or its source path taken: left as it is
  Failed,       // an operation failed; a later undo tries again
};

// What undoing one file of a run did, or would do in a dry run.
struct UndoStep {
  UndoOutcome Outcome = UndoOutcome::Failed;
  std::string Path;   // the file the run made: its copy or the moved file
  std::string Other;  // for MovedBack, the source it goes back to
  QString Reason;     // for Left and Failed
};

struct UndoCounts {
  int MovedBack = 0;
  int Removed = 0;
  int NothingToDo = 0;
  int Left = 0;
  int Failed = 0;
  int FoldersRemoved = 0;
  bool Stopped = false;
  bool operator==(const UndoCounts&) const = default;
};

struct UndoSetup {
  bool DryRun = false;
  FileOpHook* Hook = nullptr;  // not owned
  // The run's own journal, which is told that an undo started and when it ended; not
  // owned, none in a dry run.
  RunJournal* Journal = nullptr;
  // A folder to put moved files back below, in place of their source folders; empty for
  // their source paths (UndoPlaces).
  std::string To;
  // After each file, with what was done.
  std::function<void(const UndoStep&)> Told;
};

// Undoes a run from its journal, last file first. A moved file goes back to its source
// path (its folder made again only below a source folder that is there), a copy is
// removed when its source still holds the same bytes; only the very file the run wrote is
// touched. A file changed since the run, a copy that may be the only one left of its
// photo, or a moved file whose source path another file holds, is left and told. Nothing
// is replaced. Folders the run made are removed once empty; a dry run counts those that
// would be. Killed at any moment, each file is whole at one of its two places, and a
// second undo finishes: the journal is marked undone only then. `stop` is tested before
// each file.
UndoCounts UndoRun(const JournalContents& run, const UndoSetup& setup,
                   const std::atomic<bool>& stop);

}  // namespace kestrova
