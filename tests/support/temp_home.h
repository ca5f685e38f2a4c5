#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>

namespace kestrova::test {

// Points HOME and the XDG folders (config, runtime, state, pictures, desktop) into a fresh
// temporary folder for the life of the object, and restores them afterwards.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  QString Path() const { return dir_.path(); }
  QString ConfigFolder() const { return Path() + "/config"; }
  QString PicturesFolder() const { return Path() + "/Pictures"; }
  QString DesktopFolder() const { return Path() + "/Desktop"; }
  QString RuntimeFolder() const { return Path() + "/runtime"; }
  QString StateFolder() const { return Path() + "/state"; }
  // Where the runs' journals go.
  QString RunJournalsFolder() const { return StateFolder() + "/Kestrova 3/runs"; }

 private:
  void Set(const char* name, const QByteArray& value);

  QTemporaryDir dir_;
  std::map<QByteArray, std::pair<bool, QByteArray>> saved_;
};

}  // namespace kestrova::test
