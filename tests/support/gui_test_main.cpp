#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "app/translation_loader.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // As the program does for a language without a translation: English, with its plurals.
  kestrova::InstallTranslations(app, QLocale::c());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
