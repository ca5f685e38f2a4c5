#include "pages/wizard_run_host.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "app/desktop_shortcut.h"
#include "app/main_form.h"
#include "pages/form1.h"
#include "pages/form3.h"
#include "pages/form6.h"
#include "pages/page_switch.h"
#include "pages/picture_button.h"
#include "platform/dialogs.h"

namespace kestrova {

WizardRunHost::WizardRunHost(TMainForm& main, QObject* parent) : SortRunHost(parent), main_(main) {}

void WizardRunHost::ShowProgress(int sortedCount, int percent) {
  main_.Form6->ShowSortedCount(sortedCount);
  if (percent >= 0) main_.Form31->ProgressBar1->setValue(percent);
}

QString WizardRunHost::FailureText(const RunSummary& summary) {
  // Whole sentences, so that a translation can inflect the words of each.
  const bool one = summary.failed == 1;
  const QString text =
      summary.copied
          ? (one ? tr("%1 photo could not be copied.") : tr("%1 photos could not be copied."))
          : (one ? tr("%1 photo could not be moved.") : tr("%1 photos could not be moved."));
  return text.arg(summary.failed);
}

void WizardRunHost::FinishRun(const RunSummary& summary) {
  TForm3* page3 = main_.Form31;
  SortJob& job = main_.Job();
  Dialogs& dialogs = TheDialogs();

  page3->ProgressBar1->setValue(100);
  main_.Form6->CloseFromRun();
  if (summary.noExif) dialogs.ShowPlain(tr("Some files does not has an Exif data"));
  if (summary.failed > 0) dialogs.ShowPlain(FailureText(summary));
  if (dialogs.AskYesNo(tr("Sorting complete. Do you want open folder with sorted files?"))) {
    dialogs.OpenFolder(page3->Edit1->text());
  }
  job.ClearAfterRun();
  page3->ShowTotalSize();
  page3->SetRunButtonsEnabled(true);
  main_.Form11->EmptyGrid();
  page3->ProgressBar1->setValue(0);
  SwitchPage(page3, main_.Form11);
  if (page3->CheckBox1->isChecked()) CreateShortcut(job.DestinationFolder);
}

}  // namespace kestrova
