#include "pages/wizard_run_host.h"

#include "platform/dialogs.h"

namespace kestrova {

void WizardRunHost::ShowProgress(int sortedCount, int percent) {
  emit Progressed(sortedCount, percent);
}

QString WizardRunHost::FailureText(const RunSummary& summary) {
  // Whole sentences, so that a translation can inflect the words of each.
  const bool one = summary.Failed == 1;
  const QString text =
      summary.Transfer == Transfer::Copy
          ? (one ? tr("%1 photo could not be copied.") : tr("%1 photos could not be copied."))
          : (one ? tr("%1 photo could not be moved.") : tr("%1 photos could not be moved."));
  return text.arg(summary.Failed);
}

void WizardRunHost::FinishRun(const RunSummary& summary) {
  emit LoopFinished();
  Dialogs& dialogs = TheDialogs();
  if (summary.NoExif) dialogs.ShowPlain(tr("Some files does not has an Exif data"));
  if (summary.Failed > 0) dialogs.ShowPlain(FailureText(summary));
  if (summary.Duplicates > 0) {
    dialogs.ShowPlain((summary.Duplicates == 1 ? tr("%1 photo was already in the destination.")
                                               : tr("%1 photos were already in the destination."))
                          .arg(summary.Duplicates));
  }
  emit EndTold(
      dialogs.AskYesNo(tr("Sorting complete. Do you want open folder with sorted files?")));
}

}  // namespace kestrova
