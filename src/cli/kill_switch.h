#pragma once

#include "cli/file_op_seam.h"

namespace kestrova {

// A test seam, built only into kestrova-sort-killable, whose FileOpSeamFromEnvironment
// reads it: with KESTROVA_SORT_KILL_AFTER_OPS=k in the environment the program sends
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

}  // namespace kestrova
