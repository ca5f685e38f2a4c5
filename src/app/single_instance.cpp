#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include "platform/folder_separator.h"
#include "platform/path_codec.h"

namespace kestrova {

QString SingleInstanceLock::LockFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) return PathFromNative(runtime.toStdString());
  // No runtime folder: a per-user folder under the temp folder, private to the user.
  QString fallback = QDir::tempPath() + kFolderSeparatorText +
                     QStringLiteral("kestrova-%1").arg(static_cast<qulonglong>(getuid()));
  mkdir(PathToNative(fallback).c_str(), 0700);
  return fallback;
}

SingleInstanceLock::SingleInstanceLock(const QString& executableName) {
  const QString path =
      LockFolder() + kFolderSeparatorText + executableName + QStringLiteral(".lock");
  fd_.Reset(open(PathToNative(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  owned_ = fd_ && flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0;
}

}  // namespace kestrova
