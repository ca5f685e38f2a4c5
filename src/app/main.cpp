#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "app/main_window.h"
#include "app/qt_app_look.h"
#include "app/qt_dialogs.h"
#include "app/single_instance.h"
#include "app/translation_loader.h"
#include "platform/dialogs.h"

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
  // A card or folder handed over by the desktop is searched once the window shows.
  const kestrova::StartFolders start =
      kestrova::StartFoldersFrom(QCoreApplication::arguments().mid(1));
  QTimer::singleShot(0, &mainForm, [&mainForm, &start] { mainForm.AddStartFolders(start); });
  return QApplication::exec();
}
