#pragma once

#include <QWidget>
#include <memory>
#include <utility>

#include "engine/naming/sort_options.h"
#include "engine/run/sort_run.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace kestrova {

struct SortJob;
class RunJournal;
class PictureButton;
class HelpIcon;
class WizardRunHost;

// Page 3: the destination, copy or move, and the start of a run.
class TForm3 : public QWidget {
  Q_OBJECT
 public:
  TForm3(SortJob& job, QWidget* parent);

  QLabel* Image2 = nullptr;
  HelpIcon* Image5 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* destinationEdit = nullptr;
  PictureButton* FolderToSaveBtn1 = nullptr;
  PictureButton* ClearBtn = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* SkipDuplicatesBox = nullptr;
  QRadioButton* copyButton = nullptr;
  QRadioButton* moveButton = nullptr;
  QLabel* Image3 = nullptr;
  QLabel* Image4 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  PictureButton* BackBtn2 = nullptr;
  PictureButton* StartSortingBtn = nullptr;

  // Shows the destination's free space, measured in megabytes, in Label3. Used on
  // entering the page and after a folder is chosen.
  void ShowFreeSpace(double megabytes);
  // Start is possible exactly when the measured free space (job.FreeSpaceBytes) covers
  // what the run writes there: each photo once, for a move only those from other file
  // systems. Made again when copy or move is chosen.
  void FreeSpaceTest();
  // Label5: the total size of the listed photos.
  void ShowTotalSize();
  // The buttons a run must keep the user off: start, back, folder and clear.
  void SetRunButtonsEnabled(bool enabled);
  // Starts a run of the job with options taken from the pages; the worker writes down each
  // file it publishes in `journal`.
  void StartRun(SortOptions options, std::shared_ptr<RunJournal> journal);
  // What every later run is given besides its job, options and journal: an observer of
  // each photo, a hook on each file operation. Tests hold a run at a chosen photo with it.
  void SetRunSetup(SortRunSetup setup) { runSetup_ = std::move(setup); }

 public slots:
  void FolderToSaveBtn1Click();
  void ClearBtnClick();
  void StartSortingBtnClick();
  void StartSorting();
  void BackBtn2Click();
  void Image5Click();

 signals:
  void BackAsked();
  // Start was pressed with no photo listed; the user has been told.
  void NoPhotosToSort();
  // The user chose a destination; its free space is to be measured and shown.
  void DestinationChosen(const QString& folder);
  // Start was pressed with photos and a destination; the job says copy or move.
  void StartAsked();
  void SortedCountChanged(int count);
  // A run's loop is over, before the user is told about it.
  void RunLoopFinished();
  // A run is over and the job emptied; desktopShortcutWanted: the box was ticked.
  void RunFinished(bool desktopShortcutWanted);

 private:
  void ShowRunProgress(int sortedCount, int percent);
  void EndRun(bool openFolder);

  SortJob& job_;
  WizardRunHost* runHost_;
  SortRunSetup runSetup_;
};

}  // namespace kestrova
