#include "app/translation_loader.h"

#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>
#include <memory>

namespace kestrova {
namespace {

QStringList TranslationFolders() {
  return {
      QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kestrova3/translations"),
      QStringLiteral(KESTROVA_BUILD_TRANSLATIONS)};
}

// The translator belongs to the application object, so it lives as long as the texts
// it translates.
bool Install(QCoreApplication& app, const QLocale& locale, const QString& name,
             const QStringList& folders) {
  for (const QString& folder : folders) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) continue;
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
  }
  return false;
}

}  // namespace

bool InstallTranslations(QCoreApplication& app, const QLocale& locale) {
  // Qt's own texts (the Yes and No of a question) come from Debian's Qt translations.
  Install(app, locale, QStringLiteral("qtbase"),
          {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
  // The English plural forms first: a language's own translation, installed after it, is
  // asked first, and every language without one falls back to English.
  Install(app, QLocale(QLocale::English), QStringLiteral("kestrova3"), TranslationFolders());
  return Install(app, locale, QStringLiteral("kestrova3"), TranslationFolders());
}

}  // namespace kestrova
