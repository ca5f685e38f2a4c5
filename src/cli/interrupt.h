#pragma once

#include <atomic>

namespace kestrova {

// Set by the first Ctrl-C (SIGINT), SIGTERM or SIGHUP; the run stops after the photo in
// hand, like the stop button, and leaves no temporary file behind. A second signal of the
// same kind ends the program at once, which loses no photo either.
const std::atomic<bool>& InterruptRequested();

// The signal that set the flag, 0 while none has.
int InterruptSignal();

// Installs the handler. It only sets the flags: nothing else is safe in a signal handler.
void CatchInterrupt();

}  // namespace kestrova
