#pragma once

#include <QString>

namespace kestrova {

// Megabytes rounded half to even at two decimals, in the shortest form with the user's
// decimal separator and no group separator, then " MB": 1.5 MB, 0.12 MB, 0 MB.
QString SizeText(double bytes);

// The same rounding without the text: bytes / 1024 / 1024 to two decimals.
double MegabytesRounded(double bytes);

// A megabyte figure already rounded, in the same written form, then " MB".
QString MegabytesText(double megabytes);

}  // namespace kestrova
