#pragma once

#include <QString>
#include <QStringList>

namespace kestrova {

// The folders the program was started with, as a file manager or the desktop's prompt
// for a camera card passes them: paths or file:// URIs.
struct StartFolders {
  QStringList Folders;   // full paths without trailing separator, each once
  QStringList Problems;  // one sentence for each argument that is no folder to search
};

StartFolders StartFoldersFrom(const QStringList& arguments);

}  // namespace kestrova
