#pragma once

#include <optional>
#include <string>

#include "engine/journal/run_journal.h"

namespace kestrova {

// Where an undo puts the moved files of a run back, and which folders it may make for
// them. A card that is not mounted leaves its mount point behind, an empty folder of the
// system disk: so a folder is made again only below a source folder of the run that is
// still there. A journal written before the source folders were recorded names none;
// there each file's own folder stands for it, and no folder is made again.
class UndoPlaces {
 public:
  // `to`: a folder to put the files below instead, keeping their paths relative to their
  // source folder (for an old journal, to the deepest folder all its moved files share);
  // empty for their source paths.
  UndoPlaces(const JournalContents& run, std::string to);

  // The path a moved file goes back to.
  std::string BackPath(const JournalFile& file) const;
  // The folder that must be there for `file` to go back; only folders below it are made.
  std::string Root(const JournalFile& file) const;
  // The first folder that a moved file still at its target needs and that is not there.
  std::optional<std::string> MissingFolder() const;

 private:
  // The folder `file`'s path below `to` is taken from.
  std::string BaseOf(const JournalFile& file) const;
  // The deepest source folder the file was found in; its own folder when none is known.
  std::string SourceFolderOf(const JournalFile& file) const;

  const JournalContents& run_;
  std::string to_;
  std::string shared_;  // for an old journal: the deepest folder of every moved file
};

}  // namespace kestrova
