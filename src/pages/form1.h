/*
 * Declares a page that keeps the main form by reference, so the main form must outlive it.
 */
#pragma once

#include <QWidget>

namespace kestrova {

class TMainForm;
class PictureButton;

// Page 1: the photo folders.
class TForm1 : public QWidget {
  Q_OBJECT
 public:
  TForm1(TMainForm& main, QWidget* parent);

  PictureButton* NextStepBtn1 = nullptr;

 public slots:
  void NextStepBtn1Click();

 private:
  TMainForm& main_;
};

}  // namespace kestrova
