#include "cli/interrupt.h"

#include <csignal>

namespace kestrova {
namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set in a signal handler");

extern "C" void OnInterrupt(int /*signal*/) { interrupted.store(true); }

}  // namespace

const std::atomic<bool>& InterruptRequested() { return interrupted; }

void CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // Back to the default for the second press; system calls in progress go on.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace kestrova
