#pragma once

#include <QString>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/run_journal.h"
#include "platform/file_operations.h"

namespace kestrova {

// A file beside a photo that belongs to it: "IMG_1.xmp" or "IMG_1.CR2.xmp" (XMP written by
// photo programs), "IMG_1.THM" (a camera's thumbnail), "IMG_1.AAE" (a phone's edits), in
// any letter case.
struct Sidecar {
  std::string source;  // full path
  // Appended to the photo's new name: after the whole name for "IMG_1.CR2.xmp", after the
  // name without its extension for the others. Keeps the sidecar's own letter case.
  std::string suffix;
  bool after_whole_name = false;
};

// The name the sidecar takes beside the photo now named `photo_name`.
std::string SidecarTargetName(const Sidecar& sidecar, const std::string& photo_name);

// Whether one of the names the sidecars would take beside a photo published at
// `photo_target` (a full path) is taken: by a file that is not a copy of that sidecar
// (the raw and the JPEG of one picture share an XMP file, which the second finds there
// already), or by `planned` (a dry run's earlier plans).
using SidecarPlanned = std::function<bool(const std::string& target, const Sidecar& sidecar)>;
bool SidecarTargetTaken(const std::vector<Sidecar>& sidecars, const std::string& photo_target,
                        const SidecarPlanned& planned);

// Finds the sidecars of photos, listing each source folder once per run (a listing per
// photo would make a large folder slow).
class SidecarFinder {
 public:
  std::vector<Sidecar> Of(const std::string& photo_source);

 private:
  // Per folder: the sidecar-like names found there, by their lower-case form.
  std::unordered_map<std::string, std::unordered_multimap<std::string, std::string>> folders_;
};

// Copies (copy true) or moves the sidecars into `folder` beside the photo published there
// as `photo_name`, never replacing a file: a name taken since it was checked gives the
// sidecar the next free name of its own. A sidecar whose copy is there already is not
// copied again; moved, only its source is removed. A sidecar that has gone from its place (taken
// along by another photo of the same name) is passed over. Returns the first failure as
// a sentence, else empty; a sidecar that failed is whole at its source. With a journal,
// each sidecar is written down as a photo is, so that an undo takes it back too.
QString TransferSidecars(const FileOperations& files, RunJournal* journal,
                         const std::vector<Sidecar>& sidecars, const std::string& folder,
                         const std::string& photo_name, bool copy);

}  // namespace kestrova
