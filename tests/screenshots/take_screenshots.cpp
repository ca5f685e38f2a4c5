// Shows each page and both dialogs of the real main window and saves each as a PNG in
// the folder given, for the README. Run under Xvfb (tools/screenshots.sh).
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/main_form.h"
#include "app/qt_app_look.h"
#include "pages/form1.h"
#include "pages/form2.h"
#include "pages/form3.h"
#include "pages/form5.h"
#include "pages/form6.h"
#include "pages/picture_button.h"
#include "support/recording_dialogs.h"
#include "support/temp_home.h"

namespace {

bool Save(QWidget* widget, const QString& path) {
  QApplication::processEvents();
  return widget->grab().save(path);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  kestrova::ApplyLook(app);
  kestrova::test::TempHome home;
  kestrova::test::RecordingDialogs dialogs;
  kestrova::TMainForm form(true);
  form.show();

  bool saved = Save(&form, out + "/page1.png");
  form.Form11->NextStepBtn1->click();
  saved = Save(&form, out + "/page2.png") && saved;
  form.Form21->NexSteptBtn2->click();
  saved = Save(&form, out + "/page3.png") && saved;
  form.Form5->show();
  saved = Save(form.Form5, out + "/searching.png") && saved;
  form.Form5->hide();
  form.Form6->show();
  saved = Save(form.Form6, out + "/sorting.png") && saved;
  form.Form6->hide();
  return saved ? 0 : 1;
}
