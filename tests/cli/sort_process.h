#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <string>

namespace kestrova::test {

// One run of the built kestrova-sort, as a script would start it: no terminal, its
// output collected. A run given a kill switch in its environment is a run of
// kestrova-sort-killable, the same program plus the switch.
struct SortProcess {
  int ExitCode = -1;
  bool Crashed = false;  // ended by a signal
  QByteArray Out;
  QByteArray Err;
};

enum class SortBuild { ByEnvironment, Installed };

inline SortProcess RunSort(const QStringList& arguments,
                           const std::map<QString, QString>& environment = {},
                           SortBuild build = SortBuild::ByEnvironment) {
  QProcess process;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  // The runs' journals and the destinations' indexes go to folders of the tests, not the
  // user's.
  static const QTemporaryDir state;
  static const QTemporaryDir cache;
  variables.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
  variables.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
  for (const auto& [name, value] : environment) variables.insert(name, value);
  process.setProcessEnvironment(variables);
  const bool killable = build == SortBuild::ByEnvironment &&
                        environment.count(QStringLiteral("KESTROVA_SORT_KILL_AFTER_OPS")) > 0;
  process.start(killable ? QStringLiteral(KESTROVA_BUILD_DIR "/src/kestrova-sort-killable")
                         : QStringLiteral(KESTROVA_BUILD_DIR "/src/kestrova-sort"),
                arguments);
  process.closeWriteChannel();
  SortProcess result;
  if (!process.waitForFinished(120'000)) {
    process.kill();
    process.waitForFinished();
  }
  result.Crashed = process.exitStatus() == QProcess::CrashExit;
  result.ExitCode = process.exitCode();
  result.Out = process.readAllStandardOutput();
  result.Err = process.readAllStandardError();
  return result;
}

}  // namespace kestrova::test
