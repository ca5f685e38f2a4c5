#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace kestrova {

class TMainForm;
class PictureButton;
class HelpIcon;
class WizardRunHost;

// Page 3: the destination, copy or move, and the start of a run.
class TForm3 : public QWidget {
  Q_OBJECT
 public:
  TForm3(TMainForm& main, QWidget* parent);

  QLabel* Image2 = nullptr;
  HelpIcon* Image5 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  PictureButton* FolderToSaveBtn1 = nullptr;
  PictureButton* ClearBtn = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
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

  // Shows the destination's free space (measured now) in Label3. Used on entering the
  // page and after a folder is chosen.
  void ShowFreeSpace();
  // Start is possible exactly when the free space covers the photos' total size.
  void FreeSpaceTest();
  // Label5: the total size of the listed photos.
  void ShowTotalSize();
  // The buttons a run must keep the user off: start, back, folder and clear.
  void SetRunButtonsEnabled(bool enabled);

 public slots:
  void FolderToSaveBtn1Click();
  void ClearBtnClick();
  void StartSortingBtnClick();
  void StartSorting();
  void BackBtn2Click();
  void Image5Click();

 private:
  TMainForm& main_;
  WizardRunHost* runHost_;
};

}  // namespace kestrova
