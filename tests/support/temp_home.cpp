#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kestrova::test {

TempHome::TempHome() {
  QDir(Path()).mkpath("config");
  QDir(Path()).mkpath("runtime");
  QFile::setPermissions(RuntimeFolder(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // Pictures and Desktop are named in user-dirs.dirs but not created: the program must
  // not rely on them existing.
  QFile dirs(ConfigFolder() + "/user-dirs.dirs");
  if (dirs.open(QIODevice::WriteOnly)) {
    dirs.write("XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
  }
  Set("HOME", Path().toUtf8());
  Set("XDG_CONFIG_HOME", ConfigFolder().toUtf8());
  Set("XDG_RUNTIME_DIR", RuntimeFolder().toUtf8());
  Set("XDG_DATA_HOME", (Path() + "/data").toUtf8());
  Set("XDG_CACHE_HOME", (Path() + "/cache").toUtf8());
  Set("XDG_STATE_HOME", StateFolder().toUtf8());
}

TempHome::~TempHome() {
  for (const auto& [name, value] : saved_) {
    if (value.first) {
      qputenv(name.constData(), value.second);
    } else {
      qunsetenv(name.constData());
    }
  }
}

void TempHome::Set(const char* name, const QByteArray& value) {
  if (!saved_.count(name)) saved_[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
  qputenv(name, value);
}

}  // namespace kestrova::test
