#include "engine/repeated_photos.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/folder_separator.h"
#include "platform/path_codec.h"

namespace kestrova {
namespace {

// The folder with every link and "." or ".." resolved; the path as it is when the folder
// cannot be resolved (gone since the scan), which can only keep a photo, never drop one.
std::string ResolvedFolder(const std::string& folder) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr),
                                                             &std::free);
  return resolved ? std::string(resolved.get()) : folder;
}

bool Within(const std::string& inner, const std::string& outer) {
  if (inner.compare(0, outer.size(), outer) != 0) return false;
  return inner.size() == outer.size() || outer.back() == kFolderSeparator ||
         inner[outer.size()] == kFolderSeparator;
}

// Whether two source folders can hold the same file: one lies within the other. Without
// such a pair, no photo can be listed twice and the photos need no look-up at all.
bool SourcesOverlap(const QStringList& sources) {
  std::vector<std::string> folders;
  for (const QString& source : sources) folders.push_back(ResolvedFolder(PathToNative(source)));
  for (size_t a = 0; a < folders.size(); ++a) {
    for (size_t b = 0; b < folders.size(); ++b) {
      if (a != b && Within(folders[a], folders[b])) return true;
    }
  }
  return false;
}

}  // namespace

qsizetype DropRepeatedPhotos(SortJob& job) {
  if (!SourcesOverlap(job.SourceFolders)) return 0;

  std::unordered_map<std::string, std::string> resolvedFolders;
  std::unordered_set<std::string> seen;
  qsizetype kept = 0;
  const qsizetype count = job.PhotoPaths.size();
  for (qsizetype i = 0; i < count; ++i) {
    const std::string path = PathToNative(job.PhotoPaths.at(i));
    const size_t slash = path.rfind(kFolderSeparator);
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    auto [resolved, added] = resolvedFolders.try_emplace(folder);
    if (added) resolved->second = ResolvedFolder(folder.empty() ? "." : folder);
    std::string key = resolved->second + kFolderSeparator +
                      (slash == std::string::npos ? path : path.substr(slash + 1));
    if (!seen.insert(std::move(key)).second) continue;
    if (kept != i) {
      job.PhotoPaths[kept] = job.PhotoPaths.at(i);
      job.PhotoNames[kept] = job.PhotoNames.at(i);
      job.PhotoSizes[kept] = job.PhotoSizes.at(i);
    }
    ++kept;
  }
  const qsizetype dropped = count - kept;
  job.PhotoPaths.resize(kept);
  job.PhotoNames.resize(kept);
  job.PhotoSizes.resize(kept);
  return dropped;
}

}  // namespace kestrova
