#pragma once

#include <QDialog>

class QLabel;

namespace kestrova {

class PictureButton;

// The "Sorting photos..." dialog: counts the photos done and offers the stop button.
// Only the run closes it; the user cannot (no close box, Escape ignored).
class TForm6 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm6(QWidget* parent);

  QLabel* Label1 = nullptr;
  QLabel* SortedNumLabel = nullptr;
  QLabel* Label3 = nullptr;
  PictureButton* AdvGlowButton1 = nullptr;

  // Ends the modal showing; safe to call whether or not the dialog is up yet.
  void CloseFromRun();

 public slots:
  // The number of photos the run has done so far.
  void ShowSortedCount(int count);
  void AdvGlowButton1Click();
  void reject() override;

 signals:
  // The user wants the run stopped after the photo in hand.
  void StopAsked();
};

}  // namespace kestrova
