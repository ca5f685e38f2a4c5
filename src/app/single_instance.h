#pragma once

#include <QString>

#include "platform/unique_fd.h"

namespace kestrova {

// One instance per executable file name and login: an exclusive flock on a lock file
// named after the executable in the login's runtime folder. The kernel drops the lock
// when the process ends, so a crash never blocks the next start.
class SingleInstanceLock {
 public:
  // Tries to take the lock for the executable name (file name only, no folder).
  explicit SingleInstanceLock(const QString& executableName);

  // True when this process holds the lock; false when another instance does, or the
  // lock could not be made at all (treated as "already running").
  bool Owned() const { return owned_; }

  static QString LockFolder();

 private:
  UniqueFd fd_;
  bool owned_ = false;
};

}  // namespace kestrova
