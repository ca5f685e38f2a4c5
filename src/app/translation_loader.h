#pragma once

#include <QCoreApplication>
#include <QLocale>

namespace kestrova {

// Installs the translation of `locale` for the program's own texts (kestrova3_<lang>.qm
// from <prefix>/share/kestrova3/translations beside the binary, else from the build
// folder) and for Qt's standard buttons. A language without a translation keeps the
// English texts. Returns whether the program's own translation was found.
bool InstallTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

}  // namespace kestrova
