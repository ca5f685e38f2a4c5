#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "app/translation_loader.h"

namespace kestrova::test {

// Every other test of this process expects the English texts: a test that installed
// another language takes its translations out and the English ones in again.
inline void RestoreEnglishTexts() {
  for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    translator->deleteLater();
  }
  InstallTranslations(*QCoreApplication::instance(), QLocale::c());
}

}  // namespace kestrova::test
