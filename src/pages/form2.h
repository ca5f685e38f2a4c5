#pragma once

#include <QWidget>

namespace kestrova {

class TMainForm;
class PictureButton;

// Page 2: the folder structure and file name options.
class TForm2 : public QWidget {
  Q_OBJECT
 public:
  TForm2(TMainForm& main, QWidget* parent);

  PictureButton* BackBtn1 = nullptr;
  PictureButton* NexSteptBtn2 = nullptr;

 public slots:
  void BackBtn1Click();
  void NexSteptBtn2Click();

 private:
  TMainForm& main_;
};

}  // namespace kestrova
