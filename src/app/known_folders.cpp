/*
 * Asks Qt for each folder's path and strips trailing slashes, so a caller can append a separator
 * and a name without doubling it; a lone "/" stays whole.
 */
#include "app/known_folders.h"

#include <QStandardPaths>

namespace kestrova {
namespace {

QString Location(QStandardPaths::StandardLocation location) {
  QString path = QStandardPaths::writableLocation(location);
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

}  // namespace

QString GetSpecialPath() { return Location(QStandardPaths::PicturesLocation); }
QString GetAppDataPath() { return Location(QStandardPaths::GenericConfigLocation); }
QString GetDesktopPath() { return Location(QStandardPaths::DesktopLocation); }

}  // namespace kestrova
