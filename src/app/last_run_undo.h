#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/journal/run_undo.h"
#include "platform/main_thread_calls.h"

namespace kestrova {

class CountingDialog;

// The wizard's undo of the last run not undone yet, of the wizard or of kestrova-sort:
// found in the journals' folder, named in a question, undone by the same undo as
// `kestrova-sort --undo` on a thread of its own while a counting dialog counts the files,
// and its outcome told.
class LastRunUndo : public QObject {
  Q_OBJECT
 public:
  LastRunUndo(QString journalsFolder, CountingDialog& dialog, QObject* parent);
  // A running undo is stopped after the file in hand and waited for.
  ~LastRunUndo() override;
  LastRunUndo(const LastRunUndo&) = delete;
  LastRunUndo& operator=(const LastRunUndo&) = delete;

  // Whether a run is there to undo.
  bool Available() const;
  // Asks, undoes and tells; returns once the undo has ended and was told.
  void Offer();

 private:
  void Undo(const JournalContents& run, std::unique_ptr<RunJournal> journal);
  QString Outcome(const UndoCounts& counts) const;

  QString journalsFolder_;
  CountingDialog& dialog_;
  MainThreadCalls calls_;
  PostedFunction ended_;
  QTimer counter_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> done_{0};
  std::vector<UndoStep> notDone_;  // files left or failed, written by the undo's thread
};

}  // namespace kestrova
