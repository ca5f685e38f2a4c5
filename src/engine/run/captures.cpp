#include "engine/run/captures.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>

#include "engine/naming/target_name_rule.h"
#include "platform/ascii_lower.h"
#include "platform/folder_separator.h"
#include "platform/path_codec.h"
#include "platform/photo_types.h"

namespace kestrova {
namespace {

struct Entry {
  std::string Folder;  // ends with a separator
  std::string Stem;    // the name without extension, lower case
  PhotoType Type = PhotoType::kJpeg;
};

bool IsPicture(PhotoType type) { return type == PhotoType::kJpeg || type == PhotoType::kHeif; }
bool IsStill(PhotoType type) { return IsPicture(type) || type == PhotoType::kRaw; }
bool InCaptures(PhotoType type) { return IsStill(type) || type == PhotoType::kVideo; }

std::string NameKey(const std::string& folder, const std::string& stem) {
  return folder + '\0' + stem;
}

}  // namespace

std::vector<Capture> CapturesOf(const QList<FoundPhoto>& photos, const ContentIdOf& contentId) {
  const auto n = static_cast<size_t>(photos.size());
  std::vector<Entry> entries(n);
  // The files of the kinds a capture holds, by folder and base name, in list order.
  std::map<std::string, std::vector<size_t>> byName;
  for (size_t i = 0; i < n; ++i) {
    const std::string path = PathToNative(photos[static_cast<qsizetype>(i)].Path);
    const size_t slash = path.rfind(kFolderSeparator);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Entry& entry = entries[i];
    entry.Folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    entry.Stem = AsciiLower(NameWithoutExtension(name));
    entry.Type = PhotoTypeOfName(QString::fromLocal8Bit(name)).value_or(PhotoType::kJpeg);
    if (InCaptures(entry.Type)) byName[NameKey(entry.Folder, entry.Stem)].push_back(i);
  }
  std::unordered_map<size_t, std::string> ids;
  const auto id = [&](size_t i) -> const std::string& {
    auto found = ids.find(i);
    if (found == ids.end()) {
      found =
          ids.emplace(i, contentId ? contentId(static_cast<qsizetype>(i)) : std::string()).first;
    }
    return found->second;
  };

  constexpr size_t kAlone = static_cast<size_t>(-1);
  std::vector<size_t> still(n, kAlone);  // the still of each file's capture
  std::vector<bool> edited(n, false);
  // By base name: the raw, else the first picture, is the still; a video whose content
  // identifier differs from the picture's is another picture's.
  for (const auto& [key, files] : byName) {
    const auto raw = std::find_if(files.begin(), files.end(),
                                  [&](size_t i) { return entries[i].Type == PhotoType::kRaw; });
    const auto picture = std::find_if(files.begin(), files.end(),
                                      [&](size_t i) { return IsPicture(entries[i].Type); });
    if (raw == files.end() && picture == files.end()) continue;
    const size_t first = raw != files.end() ? *raw : *picture;
    for (const size_t i : files) {
      if (entries[i].Type == PhotoType::kVideo && picture != files.end() && !id(i).empty() &&
          !id(*picture).empty() && id(i) != id(*picture)) {
        continue;
      }
      still[i] = first;
    }
  }
  // Live Photos by content identifier: a video left alone joins the picture of its folder
  // that holds its identifier.
  std::map<std::string, std::vector<size_t>> picturesOfFolder;
  for (size_t i = 0; i < n; ++i) {
    if (IsPicture(entries[i].Type)) picturesOfFolder[entries[i].Folder].push_back(i);
  }
  for (size_t v = 0; v < n; ++v) {
    if (entries[v].Type != PhotoType::kVideo || still[v] != kAlone || id(v).empty()) continue;
    const auto pictures = picturesOfFolder.find(entries[v].Folder);
    if (pictures == picturesOfFolder.end()) continue;
    for (const size_t p : pictures->second) {
      if (id(p) != id(v)) continue;
      if (still[p] == kAlone) still[p] = p;
      still[v] = still[p];
      break;
    }
  }
  // Edited copies: every file named IMG_E1234 joins the capture of IMG_1234 in its folder.
  for (const auto& [key, files] : byName) {
    const Entry& entry = entries[files.front()];
    for (size_t at = entry.Stem.find("_e"); at != std::string::npos;
         at = entry.Stem.find("_e", at + 1)) {
      const std::string original = entry.Stem.substr(0, at + 1) + entry.Stem.substr(at + 2);
      const auto found = byName.find(NameKey(entry.Folder, original));
      if (found == byName.end()) continue;
      const auto owned = std::find_if(found->second.begin(), found->second.end(),
                                      [&](size_t i) { return still[i] != kAlone; });
      if (owned == found->second.end()) continue;
      const size_t target = still[*owned];
      for (const size_t i : files) {
        // Those of its own capture, or alone; never a file another picture took.
        if (still[i] != kAlone && std::find(files.begin(), files.end(), still[i]) == files.end()) {
          continue;
        }
        still[i] = target;
        edited[i] = true;
      }
      break;
    }
  }

  // A picture that joined another's capture takes the videos that joined it along.
  for (size_t i = 0; i < n; ++i) {
    for (size_t hops = 0;
         still[i] != kAlone && still[still[i]] != kAlone && still[still[i]] != still[i] && hops < n;
         ++hops) {
      still[i] = still[still[i]];
    }
  }

  std::vector<Capture> captures;
  std::vector<size_t> stills;                    // per capture
  std::unordered_map<size_t, size_t> captureOf;  // by still
  for (size_t i = 0; i < n; ++i) {
    const size_t first = still[i] == kAlone ? i : still[i];
    const auto [found, added] = captureOf.emplace(first, captures.size());
    if (added) {
      captures.emplace_back();
      stills.push_back(first);
    }
    Capture& capture = captures[found->second];
    capture.Files.push_back(static_cast<qsizetype>(i));
    capture.Edited.push_back(edited[i]);
  }
  // The still first, then the others, then the edited copies.
  for (size_t c = 0; c < captures.size(); ++c) {
    Capture& capture = captures[c];
    if (capture.Files.size() < 2) continue;
    std::vector<std::pair<int, size_t>> order;
    for (size_t k = 0; k < capture.Files.size(); ++k) {
      const bool isStill = static_cast<size_t>(capture.Files[k]) == stills[c];
      order.emplace_back(isStill ? 0 : capture.Edited[k] ? 2 : 1, k);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Capture sorted;
    for (const auto& [rank, k] : order) {
      sorted.Files.push_back(capture.Files[k]);
      sorted.Edited.push_back(capture.Edited[k]);
    }
    capture = std::move(sorted);
  }
  return captures;
}

}  // namespace kestrova
