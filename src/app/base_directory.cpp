/*
 * Resolves a user folder from an environment variable or, when that is unset, empty or relative,
 * from home; trailing slashes go, but "/" stays.
 */
#include "app/base_directory.h"

#include <QDir>
#include <QtGlobal>

namespace kestrova {

QString BaseDirectory(const char* variable, const QString& homeFallback) {
  QString folder = qEnvironmentVariable(variable);
  if (!QDir::isAbsolutePath(folder)) {
    const QString home = QDir::homePath();
    if (home.isEmpty()) return {};
    folder = home + QLatin1Char('/') + homeFallback;
  }
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

}  // namespace kestrova
