// Shows each page and both dialogs of the real main window and saves each as a PNG in
// the folder given, for the README. Run under Xvfb (tools/screenshots.sh). With a
// language (e.g. "de"), the texts are that translation's and each file name ends in
// "-<language>".
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "app/qt_app_look.h"
#include "app/translation_loader.h"
#include "pages/counting_dialog.h"
#include "pages/destination_page.h"
#include "pages/options_page.h"
#include "pages/picture_button.h"
#include "pages/source_folders_page.h"
#include "support/recording_dialogs.h"
#include "support/temp_home.h"
#include "support/wizard_parts.h"

namespace {

bool Save(QWidget* widget, const QString& path) {
  QApplication::processEvents();
  return widget->grab().save(path + QStringLiteral(".png"));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2 && argc != 3) return 2;
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  QString suffix;
  if (argc == 3) {
    const QString language = QString::fromLocal8Bit(argv[2]);
    if (!kestrova::InstallTranslations(app, QLocale(language))) return 3;
    suffix = QLatin1Char('-') + language;
  }
  kestrova::ApplyLook(app);
  kestrova::test::TempHome home;
  kestrova::test::RecordingDialogs dialogs;
  kestrova::MainWindow form(true);
  form.show();

  // As after a sort: the undo of the last run is offered.
  kestrova::test::Page1(form)->ShowUndo(true);
  bool saved = Save(&form, out + "/page1" + suffix);
  kestrova::test::Find<QPushButton>(*kestrova::test::Page1(form), "nextButton")->click();
  saved = Save(&form, out + "/page2" + suffix) && saved;
  kestrova::test::Find<QPushButton>(*kestrova::test::Page2(form), "nextButton")->click();
  saved = Save(&form, out + "/page3" + suffix) && saved;
  kestrova::test::SearchingDialog(form)->show();
  saved = Save(kestrova::test::SearchingDialog(form), out + "/searching" + suffix) && saved;
  kestrova::test::SearchingDialog(form)->hide();
  kestrova::test::SortingDialog(form)->show();
  saved = Save(kestrova::test::SortingDialog(form), out + "/sorting" + suffix) && saved;
  kestrova::test::SortingDialog(form)->hide();
  return saved ? 0 : 1;
}
