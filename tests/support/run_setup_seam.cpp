// Page 3's run set-up seam, linked into the test binaries only.
#include <utility>

#include "pages/destination_page.h"

namespace kestrova {

void DestinationPage::SetRunSetup(SortRunSetup setup) { runSetup_ = std::move(setup); }

}  // namespace kestrova
