#include "app/start_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kestrova {

StartFolders StartFoldersFrom(const QStringList& arguments) {
  StartFolders start;
  for (const QString& argument : arguments) {
    QString path = argument;
    if (argument.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
      path = QUrl(argument).toLocalFile();
    } else if (const QUrl url(argument); url.isValid() && url.scheme().size() > 1) {
      // Another scheme (sftp:, mtp:, ...) names no folder of this machine's file system.
      path.clear();
    }
    const QFileInfo folder(QDir::current().absoluteFilePath(path));
    if (path.isEmpty() || !folder.isDir()) {
      start.Problems << QCoreApplication::translate(
                            "MainWindow", "The folder %1 is not there, or is not a folder.")
                            .arg(argument);
      continue;
    }
    if (!folder.isReadable() || !QDir(folder.absoluteFilePath()).isReadable()) {
      start.Problems << QCoreApplication::translate("MainWindow", "The folder %1 cannot be read.")
                            .arg(folder.absoluteFilePath());
      continue;
    }
    // The form a folder browser gives: clean, absolute, without trailing separator.
    const QString clean = QDir::cleanPath(folder.absoluteFilePath());
    if (!start.Folders.contains(clean)) start.Folders << clean;
  }
  return start;
}

}  // namespace kestrova
