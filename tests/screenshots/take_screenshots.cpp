// Shows each page and both dialogs of the real main window and saves each as a PNG in
// the folder given, for the README. Run under Xvfb (tools/screenshots.sh). With a
// language (e.g. "de"), the texts are that translation's and each file name ends in
// "-<language>".
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/main_form.h"
#include "app/qt_app_look.h"
#include "app/translation_loader.h"
#include "pages/destination_page.h"
#include "pages/options_page.h"
#include "pages/picture_button.h"
#include "pages/searching_dialog.h"
#include "pages/sorting_dialog.h"
#include "pages/source_folders_page.h"
#include "support/recording_dialogs.h"
#include "support/temp_home.h"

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
  kestrova::TMainForm form(true);
  form.show();

  bool saved = Save(&form, out + "/page1" + suffix);
  form.Form11->NextStepBtn1->click();
  saved = Save(&form, out + "/page2" + suffix) && saved;
  form.Form21->NexSteptBtn2->click();
  saved = Save(&form, out + "/page3" + suffix) && saved;
  form.Form5->show();
  saved = Save(form.Form5, out + "/searching" + suffix) && saved;
  form.Form5->hide();
  form.Form6->show();
  saved = Save(form.Form6, out + "/sorting" + suffix) && saved;
  form.Form6->hide();
  return saved ? 0 : 1;
}
