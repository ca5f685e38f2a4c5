#pragma once

#include <QDialog>

class QLabel;

namespace kestrova {

class PictureButton;

// The "Searching files..." dialog: shown modally while page 1's scan runs, counting the
// photos found; closed by the scan's end. It has no close button: Cancel, Escape and a
// close request all stop the scan, whose end then closes the dialog.
class TForm5 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent);

  QLabel* Label1 = nullptr;
  QLabel* FoundNumLabel = nullptr;
  QLabel* Label3 = nullptr;
  PictureButton* AdvGlowButton1 = nullptr;

  // The end of a scan: closes the dialog if it is showing.
  void CloseAtScanEnd();

 public slots:
  // The number of photos the scan has found so far.
  void ShowFoundCount(int count);
  void AdvGlowButton1Click();
  void reject() override;

 signals:
  // The user wants the scan stopped; its end will close the dialog.
  void StopAsked();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace kestrova
