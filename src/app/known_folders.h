#pragma once

#include <QString>

namespace kestrova {

// The folders the program needs, as the desktop reports them; empty text when it
// reports none. None is created when missing.
QString GetSpecialPath();  // the user's pictures folder
QString GetAppDataPath();  // where the settings file's folder lives (per user on Linux)
QString GetDesktopPath();  // the user's desktop

}  // namespace kestrova
