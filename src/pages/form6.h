#pragma once

#include <QDialog>

class QLabel;

namespace kestrova {

class TMainForm;
class PictureButton;

// The "Sorting photos..." dialog: counts the photos done and offers the stop button.
// Only the run closes it; the user cannot (no close box, Escape ignored).
class TForm6 : public QDialog {
  Q_OBJECT
 public:
  TForm6(TMainForm& main, QWidget* parent);

  QLabel* Label1 = nullptr;
  QLabel* SortedNumLabel = nullptr;
  QLabel* Label3 = nullptr;
  PictureButton* AdvGlowButton1 = nullptr;

  // Ends the modal showing; safe to call whether or not the dialog is up yet.
  void CloseFromRun();

 public slots:
  void AdvGlowButton1Click();
  void reject() override;

 private:
  TMainForm& main_;
};

}  // namespace kestrova
