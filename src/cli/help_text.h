#pragma once

namespace kestrova {

// What --help prints.
const char* HelpText();

}  // namespace kestrova
