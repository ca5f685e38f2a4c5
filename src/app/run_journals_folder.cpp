#include "app/run_journals_folder.h"

#include <QDir>
#include <QtGlobal>

namespace kestrova {

QString GetRunJournalsPath() {
  // Relative values are to be ignored, as the base directory rules say.
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (!QDir::isAbsolutePath(state)) {
    const QString home = QDir::homePath();
    if (home.isEmpty()) return {};
    state = home + QStringLiteral("/.local/state");
  }
  while (state.size() > 1 && state.endsWith(QLatin1Char('/'))) state.chop(1);
  return state + QStringLiteral("/Kestrova 3/runs");
}

}  // namespace kestrova
