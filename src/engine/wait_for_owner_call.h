#pragma once

#include <QObject>
#include <functional>

namespace kestrova {

// Runs `call` on the thread that owns `receiver` and returns once it has run there (the
// owner says so right after the call), or once the receiver was deleted before the call
// could run. Calls handed over one after
// another run in that order. Like a blocking queued call, but the waiting thread first
// watches for the answer for a few microseconds before it sleeps: a run hands over once
// per photo, and waking a sleeping thread would otherwise cost as much as moving a photo.
void WaitForOwnerCall(QObject& receiver, const std::function<void()>& call);

}  // namespace kestrova
