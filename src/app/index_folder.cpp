/*
 * Puts the index folder's name behind the cache base; an unknown base gives empty text.
 */
#include "app/index_folder.h"

#include "app/base_directory.h"

namespace kestrova {

QString GetIndexFolderPath() {
  const QString cache = BaseDirectory("XDG_CACHE_HOME", QStringLiteral(".cache"));
  return cache.isEmpty() ? QString() : cache + QStringLiteral("/Kestrova 3");
}

}  // namespace kestrova
