#pragma once

#include <atomic>

namespace kestrova {

// Set by the first Ctrl-C (SIGINT); the run stops after the photo in hand, like the stop
// button. A second Ctrl-C ends the program at once, which loses no photo either.
const std::atomic<bool>& InterruptRequested();

// Installs the handler. It only sets the flag: nothing else is safe in a signal handler.
void CatchInterrupt();

}  // namespace kestrova
