#include <QApplication>
#include <QFileInfo>

#include "app/main_window.h"
#include "app/qt_app_look.h"
#include "app/single_instance.h"
#include "app/translation_loader.h"
#include "platform/dialogs.h"
#include "app/qt_dialogs.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  kestrova::InstallTranslations(app);
  QApplication::setApplicationName(kestrova::kApplicationTitle);
  QApplication::setApplicationVersion(QStringLiteral(KESTROVA_VERSION));
  kestrova::ApplyLook(app);

  // The lock is held until the process ends; its name is the executable's file name.
  const kestrova::SingleInstanceLock lock(
      QFileInfo(QCoreApplication::applicationFilePath()).fileName());

  kestrova::QtDialogs dialogs(kestrova::kApplicationTitle);
  kestrova::SetDialogs(&dialogs);

  kestrova::MainWindow mainForm(lock.Owned());
  if (mainForm.Terminated()) return 1;
  mainForm.show();
  return QApplication::exec();
}
