#pragma once

#include <QDialog>

class QLabel;

namespace kestrova {

class TMainForm;
class PictureButton;

// The "Searching files..." dialog: shown modally while page 1's scan runs, counting the
// photos found; closed by the scan's end. It has no close button: Cancel, Escape and a
// close request all stop the scan, whose end then closes the dialog.
class TForm5 : public QDialog {
  Q_OBJECT
 public:
  TForm5(TMainForm& main, QWidget* parent);

  QLabel* Label1 = nullptr;
  QLabel* FoundNumLabel = nullptr;
  QLabel* Label3 = nullptr;
  PictureButton* AdvGlowButton1 = nullptr;

  // The end of a scan: closes the dialog if it is showing.
  void CloseAtScanEnd();

 public slots:
  void AdvGlowButton1Click();
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TMainForm& main_;
};

}  // namespace kestrova
