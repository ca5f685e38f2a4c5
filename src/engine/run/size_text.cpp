#include "engine/run/size_text.h"

#include <QLocale>
#include <cmath>

namespace kestrova {

double MegabytesRounded(double bytes) {
  // nearbyint rounds in the default mode, to nearest with ties to even.
  return std::nearbyint(bytes / 1024 / 1024 * 100) / 100;
}

QString MegabytesText(double megabytes) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(megabytes, 'g', 15) + QStringLiteral(" MB");
}

QString SizeText(double bytes) { return MegabytesText(MegabytesRounded(bytes)); }

}  // namespace kestrova
