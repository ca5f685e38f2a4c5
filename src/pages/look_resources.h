#pragma once

namespace kestrova {

// Registers the compiled-in artwork, style sheet and help page (":/..."). The resources
// live in a static library, whose registration the linker would otherwise drop; safe to
// call any number of times.
void LoadLookResources();

}  // namespace kestrova
