#pragma once

#include "engine/sorting_thread.h"

namespace kestrova {

class TMainForm;

// The wizard's side of a run: the counter, the bar, and the steps after the loop.
class WizardRunHost : public SortRunHost {
  Q_OBJECT
 public:
  WizardRunHost(TMainForm& main, QObject* parent);

  void ShowProgress(int sortedCount, int percent) override;
  void FinishRun(const RunSummary& summary) override;

  // The truthful end: how many photos stayed where they were.
  static QString FailureText(const RunSummary& summary);

 private:
  TMainForm& main_;
};

}  // namespace kestrova
