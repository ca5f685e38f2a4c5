#include "cli/interrupt.h"

#include <csignal>

namespace kestrova {
namespace {

std::atomic<bool> interrupted{false};
std::atomic<int> caught{0};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set in a signal handler");
static_assert(std::atomic<int>::is_always_lock_free, "the signal is kept in a signal handler");

extern "C" void OnInterrupt(int signal) {
  int none = 0;
  caught.compare_exchange_strong(none, signal);
  interrupted.store(true);
}

}  // namespace

const std::atomic<bool>& InterruptRequested() { return interrupted; }

int InterruptSignal() { return caught.load(); }

void CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // Back to the default for the second signal; system calls in progress go on. A session
  // that logs out (HUP) or a service manager (TERM) stops the run as Ctrl-C does, rather
  // than leave a half-written temporary copy.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace kestrova
