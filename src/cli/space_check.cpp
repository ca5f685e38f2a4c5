/*
 * Compares the bytes a run will write with the free space at the destination. BytesToWrite adds up
 * the photo sizes, leaving out those a move only renames, and SpaceProblem words the result.
 */
#include "cli/space_check.h"

#include <QCoreApplication>
#include <optional>
#include <unordered_map>

#include "engine/size_text.h"
#include "platform/folder_separator.h"
#include "platform/free_space.h"

namespace kestrova {
namespace {

// The bytes that the run writes to the destination's file system. A photo whose file
// system cannot be told counts, on the safe side.
double BytesToWrite(const SortJob& job, bool move) {
  const std::optional<uint64_t> destination = FileSystemOf(job.DestinationFolder);
  // Remembers the answer for a folder, so photos that share one cost a single lookup.
  std::unordered_map<QString, bool> folderElsewhere;
  double bytes = 0;
  for (qsizetype i = 0; i < job.PhotoPaths.size(); ++i) {
    if (move && destination) {
      const QString& path = job.PhotoPaths.at(i);
      // Keeps the separator: "/a/b/1.jpg" gives "/a/b/", and a photo in the root gives "/".
      const QString folder = path.left(path.lastIndexOf(QChar(kFolderSeparator)) + 1);
      auto [known, added] = folderElsewhere.try_emplace(folder);
      // An unknown file system is an empty optional, which differs from the known destination, so
      // its photos count.
      if (added) known->second = FileSystemOf(folder) != destination;
      if (!known->second) continue;
    }
    bytes += job.PhotoSizes.at(i).toDouble();
  }
  return bytes;
}

}  // namespace

QString SpaceProblem(const SortJob& job, bool move) {
  const double needed = BytesToWrite(job, move);
  // Returns before measuring, so a move that writes nothing passes even where free space cannot be
  // told.
  if (needed <= 0) return {};
  const double free = FreeBytesFor(job.DestinationFolder);
  if (free < 0) {
    return QCoreApplication::translate(
               "kestrova-sort",
               "the free space of \"%1\" cannot be measured, and the photos need %2")
        .arg(job.DestinationFolder, SizeText(needed));
  }
  if (free >= needed) return {};
  return QCoreApplication::translate("kestrova-sort",
                                     "not enough free space in \"%1\": %2 free, the photos need %3")
      .arg(job.DestinationFolder, SizeText(free), SizeText(needed));
}

}  // namespace kestrova
