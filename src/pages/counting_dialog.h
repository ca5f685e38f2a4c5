#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

class QLabel;

namespace kestrova {

class PictureButton;

// What a counting dialog shows: its title, the words over the count, the word after it,
// and its one button, a picture button face (see PictureButton) with its size.
struct CountingDialogTexts {
  QString Title;
  QString Working;  // e.g. "Searching... Please wait..."
  QString Counted;  // e.g. "found"
  const char* ButtonFace = "Cancel";
  QSize ButtonSize;
  int Height = 0;
};

// A modal dialog that counts what a search or a run has done so far and offers a button
// that asks it to stop. It has no close button; only the work's end closes it. Escape and
// a close request count as the button when escapeStops, and are ignored otherwise.
class CountingDialog : public QDialog {
  Q_OBJECT
 public:
  CountingDialog(const QString& objectName, const CountingDialogTexts& texts, bool escapeStops,
                 QWidget* parent);

  // The number done so far; the words over it are the dialog's own again.
  void ShowCount(int count);
  // Words over the count for a stage before the counting, such as "Reading the
  // destination: 10 of 200".
  void ShowStage(const QString& stage);
  // The end of the work: closes the dialog if it is showing.
  void CloseAtEnd();

  void reject() override;

 signals:
  // The user wants the work stopped; its end will close the dialog.
  void StopAsked();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* workingLabel_;
  QString working_;
  QLabel* countLabel_;
  bool escapeStops_;
};

}  // namespace kestrova
