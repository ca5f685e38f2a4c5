#pragma once

#include <QString>
#include <memory>

#include "platform/file_op_hook.h"

namespace kestrova {

// A test seam: with KESTROVA_SORT_KILL_AFTER_OPS=k in the environment the program sends
// itself a signal right after its k-th file operation (SIGKILL, or SIGINT when
// KESTROVA_SORT_KILL_SIGNAL=INT), so that tests can stop a run at a chosen point and
// check that no photo was lost.
class KillSwitch : public FileOpHook {
 public:
  KillSwitch(long long afterOps, int signal) : left_(afterOps), signal_(signal) {}
  void After(FileOp op, int error) override;

 private:
  long long left_;
  int signal_;
};

struct KillSwitchSetting {
  std::unique_ptr<KillSwitch> Switch;  // none when the variable is not set
  QString Error;                       // a value that is not understood
};

KillSwitchSetting KillSwitchFromEnvironment();

}  // namespace kestrova
