#include "platform/dialogs.h"

#include <cassert>

namespace kestrova {
namespace {
Dialogs* installed = nullptr;
}  // namespace

Dialogs& TheDialogs() {
  assert(installed != nullptr);
  return *installed;
}

void SetDialogs(Dialogs* dialogs) { installed = dialogs; }

}  // namespace kestrova
