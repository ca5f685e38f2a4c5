#include "pages/look_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be expanded outside any namespace.
static void RegisterResources() { Q_INIT_RESOURCE(resources); }

namespace kestrova {

void LoadLookResources() {
  static const bool kRegistered = [] {
    RegisterResources();
    return true;
  }();
  (void)kRegistered;
}

}  // namespace kestrova
