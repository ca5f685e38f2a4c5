#pragma once

#include <QWidget>

namespace kestrova {

class TMainForm;
class PictureButton;

// Page 3: the destination, copy or move, and the start of a run.
class TForm3 : public QWidget {
  Q_OBJECT
 public:
  TForm3(TMainForm& main, QWidget* parent);

  PictureButton* BackBtn2 = nullptr;
  PictureButton* StartSortingBtn = nullptr;

 public slots:
  void BackBtn2Click();
  void StartSortingBtnClick();
  void FolderToSaveBtn1Click();
  void StartSorting();

 private:
  TMainForm& main_;
};

}  // namespace kestrova
