#pragma once

#include <QObject>
#include <functional>

namespace kestrova {

// Runs `call` on the thread that owns `receiver` and returns once it has run there, or
// once the call was dropped because the receiver went away. Calls handed over one after
// another run in that order. Like a blocking queued call, but the waiting thread first
// watches for the answer for a few microseconds before it sleeps: a run hands over once
// per photo, and waking a sleeping thread would otherwise cost as much as moving a photo.
void WaitForOwnerCall(QObject& receiver, const std::function<void()>& call);

}  // namespace kestrova
