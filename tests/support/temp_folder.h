#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

#include "platform/path_codec.h"

namespace kestrova::test {

// A temporary folder removed by its bytes: QTemporaryDir cannot remove a name that is
// not UTF-8, and would leave the folder behind.
class TempFolder : public QTemporaryDir {
 public:
  TempFolder() { setAutoRemove(false); }
  explicit TempFolder(const QString& pattern) : QTemporaryDir(pattern) { setAutoRemove(false); }
  ~TempFolder() {
    std::error_code ignored;
    if (isValid()) std::filesystem::remove_all(PathToNative(path()), ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

}  // namespace kestrova::test
