#pragma once

#include <QString>
#include <string>
#include <vector>

#include "job/transfer.h"
#include "platform/file_operations.h"

namespace kestrova {

// A file that a transfer published, so that it can be taken back.
struct Published {
  std::string Source;
  std::string Target;
  FileId Id;
};

// Takes back what a transfer published, last first, when a photo and its sidecars could
// not all follow: a copy is removed, a moved file goes back to its source path. Only the
// very file that was published is touched, and nothing is replaced. Returns the first
// failure as a sentence, else empty; a file that cannot go back stays whole where it is.
QString TakeBack(const FileOperations& files, const std::vector<Published>& published, Transfer op);

}  // namespace kestrova
