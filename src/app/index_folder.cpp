#include "app/index_folder.h"

#include <QDir>
#include <QtGlobal>

namespace kestrova {

QString GetIndexFolderPath() {
  // Relative values are to be ignored, as the base directory rules say.
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (!QDir::isAbsolutePath(cache)) {
    const QString home = QDir::homePath();
    if (home.isEmpty()) return {};
    cache = home + QStringLiteral("/.cache");
  }
  while (cache.size() > 1 && cache.endsWith(QLatin1Char('/'))) cache.chop(1);
  return cache + QStringLiteral("/Kestrova 3");
}

}  // namespace kestrova
