#pragma once

#include <QString>

namespace kestrova {

// The platform's folder separator. Every text that shows or builds a folder path (the
// separator item of the folder pattern, its presets, "Not Sorted/", "/Sorted Photos")
// uses this one constant, so a Windows build would show "\".
inline constexpr char kFolderSeparator = '/';
inline const QString kFolderSeparatorText = QString(QChar(kFolderSeparator));

}  // namespace kestrova
