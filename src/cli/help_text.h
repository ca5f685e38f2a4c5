#pragma once

#include <QString>

namespace kestrova {

// What --help prints, in the user's language.
QString HelpText();

}  // namespace kestrova
