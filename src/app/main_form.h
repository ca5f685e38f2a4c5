#pragma once

#include <QWidget>

#include "job/sort_job.h"

namespace kestrova {

class TForm1;
class TForm2;
class TForm3;
class TForm5;
class TForm6;

inline const QString kApplicationTitle = QStringLiteral("Kestrova 3");

// The main window: owns the job, the three pages (exactly one visible) and the two
// progress dialogs for the life of the process, and wires them: they tell what happened
// through signals, and only the main window calls the app services (settings file, free
// space, desktop shortcut).
class TMainForm : public QWidget {
  Q_OBJECT
 public:
  // instanceOwned: whether this process holds the single-instance lock. When it does
  // not, creation shows "Application is already running" and Terminated() is true.
  explicit TMainForm(bool instanceOwned, QWidget* parent = nullptr);
  ~TMainForm() override;

  bool Terminated() const { return terminated_; }
  SortJob& Job() { return job_; }

  TForm1* Form11 = nullptr;
  TForm2* Form21 = nullptr;
  TForm3* Form31 = nullptr;
  TForm5* Form5 = nullptr;
  TForm6* Form6 = nullptr;

 public slots:
  // Page 3's folder button is routed through the main window; it calls page 3's handler.
  void Form31FolderToSaveBtn1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate(bool instanceOwned);
  // The pages and dialogs tell what happened; this is where each message goes.
  void WirePages();
  void EnterDestinationPage();
  void MeasureFreeSpace(const QString& destination);
  // Saves the destination and starts the run with the options of the pages.
  void StartRun();
  // The end of a run outside page 3: page 1 emptied and shown, the shortcut made.
  void AfterRun(bool desktopShortcutWanted);

  SortJob job_;
  bool terminated_ = false;
  bool centred_ = false;
};

}  // namespace kestrova
