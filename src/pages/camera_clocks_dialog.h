#pragma once

#include <QDialog>
#include <QStringList>
#include <atomic>
#include <thread>
#include <vector>

#include "job/clock_shift.h"
#include "platform/main_thread_calls.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kestrova {

struct SortJob;

// Edits the corrections of camera clocks: a table of "All cameras" and one row per camera
// model, each with its shift as "+HH:MM" or "-HH:MM" (empty for none). The models are
// those of the given shifts and those the listed photos state, which a worker reads
// after the dialog opens, so that the window stays responsive.
class CameraClocksDialog : public QDialog {
  Q_OBJECT
 public:
  CameraClocksDialog(const SortJob& job, const std::vector<ClockShift>& shifts, QWidget* parent);
  ~CameraClocksDialog() override;

  // The shifts the table shows, "All cameras" first; rows without a shift are left out.
  std::vector<ClockShift> Shifts() const;

 private:
  // Adds a row for a model no row holds yet (in any letter case), in the order of names.
  void AddRow(const QString& camera, int minutes);
  // The worker's models become rows; the table is complete.
  void ShowFoundCameras();
  // OK only while every shift is a whole one or empty.
  void UpdateOkButton();

  QTableWidget* table_ = nullptr;
  QLabel* readingLabel_ = nullptr;
  QPushButton* okButton_ = nullptr;
  // Read by the worker; the dialog only looks at foundModels_ once it has finished.
  QStringList photoPaths_;
  QStringList foundModels_;
  std::atomic<bool> stopReading_{false};
  MainThreadCalls calls_;
  // The end of the reading, posted to the main thread like every worker's hand-over.
  PostedFunction readingEnd_{[this] { ShowFoundCameras(); }};
  std::thread reader_;
};

}  // namespace kestrova
