#include "pages/destination_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include "engine/run/destination_in_sources.h"
#include "engine/run/repeated_photos.h"
#include "engine/run/size_text.h"
#include "engine/run/sort_worker.h"
#include "engine/run/space_needed.h"
#include "job/sort_job.h"
#include "pages/page_decor.h"
#include "pages/picture_button.h"
#include "pages/wizard_run_host.h"
#include "platform/dialogs.h"

namespace kestrova {
namespace {

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* NamedLabel(const char* name, const QString& text, QPoint at, QWidget* parent) {
  auto* label = Named(new QLabel(text, parent), name);
  label->move(at);
  return label;
}

}  // namespace

TForm3::TForm3(SortJob& job, QWidget* parent)
    : QWidget(parent), job_(job), runHost_(new WizardRunHost(this)) {
  setObjectName(QStringLiteral("Form31"));
  Image2 = new PageHeader(QStringLiteral("Image2"), tr("Step 3. Select output folder & save"),
                          QRect(8, 0, 444, 28), this);

  GroupBox1 = Named(new QGroupBox(tr(" Select folder for processed photos "), this), "GroupBox1");
  GroupBox1->setGeometry(8, 40, 649, 457);
  QWidget* box = GroupBox1;

  destinationEdit = Named(new QLineEdit(box), "destinationEdit");
  destinationEdit->setGeometry(16, 34, 449, 23);
  destinationEdit->setEnabled(false);
  destinationEdit->setAccessibleName(tr("Destination folder"));
  FolderToSaveBtn1 = new PictureButton(QStringLiteral("FolderToSaveBtn1"), "Select folder",
                                       QRect(480, 34, 127, 23), box);
  ClearBtn = new PictureButton(QStringLiteral("ClearBtn"), "\u2715", QRect(613, 34, 22, 23), box);
  ClearBtn->setAccessibleName(tr("Clear destination"));
  ClearBtn->setToolTip(tr("Clear destination"));

  CheckBox1 = Named(new QCheckBox(tr("Create shortcut on desktop"), box), "CheckBox1");
  CheckBox1->move(16, 70);
  copyButton = Named(new QRadioButton(box), "copyButton");
  copyButton->move(16, 100);
  copyButton->setAccessibleName(tr("Copy files"));
  copyButton->setChecked(true);
  Image3 = NamedLabel("Image3", tr("Copy files"), QPoint(31, 102), box);
  Image3->setBuddy(copyButton);
  moveButton = Named(new QRadioButton(box), "moveButton");
  moveButton->move(146, 100);
  moveButton->setAccessibleName(tr("Move files"));
  Image4 = NamedLabel("Image4", tr("Move files"), QPoint(160, 103), box);
  Image4->setBuddy(moveButton);
  // Unticked at every start: a run that leaves photos behind must be asked for each time.
  SkipDuplicatesBox =
      Named(new QCheckBox(tr("Skip photos already in the destination"), box), "SkipDuplicatesBox");
  SkipDuplicatesBox->move(16, 126);

  Label1 = NamedLabel("Label1", tr("Avaliable disk space:"), QPoint(16, 152), box);
  Label3 = NamedLabel("Label3", QString(), QPoint(141, 152), box);
  Label3->setMinimumWidth(200);
  Label4 = NamedLabel("Label4", tr("Files size:"), QPoint(17, 174), box);
  Label5 = NamedLabel("Label5", QStringLiteral("0 MB"), QPoint(80, 174), box);
  Label5->setMinimumWidth(200);
  Label6 = NamedLabel("Label6", tr("Not enough free space on disk"), QPoint(16, 206), box);
  Label6->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  Label6->adjustSize();
  Label6->hide();
  Label2 = NamedLabel("Label2", tr("Sorting process:"), QPoint(16, 386), box);
  Label2->setStyleSheet(QStringLiteral("font-weight: bold;"));
  ProgressBar1 = Named(new QProgressBar(box), "ProgressBar1");
  ProgressBar1->setGeometry(17, 408, 619, 33);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);

  BackBtn2 = new PictureButton(QStringLiteral("BackBtn2"), "Back", QRect(325, 503, 120, 41), this);
  StartSortingBtn = new PictureButton(QStringLiteral("StartSortingBtn"), "Start sorting",
                                      QRect(451, 503, 206, 41), this);

  Image5 = new HelpIcon(QStringLiteral("Image5"), QPoint(637, 3), this);
  connect(Image5, &HelpIcon::clicked, this, &TForm3::Image5Click);
  connect(ClearBtn, &QPushButton::clicked, this, &TForm3::ClearBtnClick);
  connect(BackBtn2, &QPushButton::clicked, this, &TForm3::BackBtn2Click);
  connect(StartSortingBtn, &QPushButton::clicked, this, &TForm3::StartSortingBtnClick);
  // A move within the destination's file system needs no space that a copy needs.
  connect(moveButton, &QRadioButton::toggled, this, &TForm3::FreeSpaceTest);

  connect(runHost_, &WizardRunHost::Progressed, this, &TForm3::ShowRunProgress);
  connect(runHost_, &WizardRunHost::LoopFinished, this, [this] {
    ProgressBar1->setValue(100);
    emit RunLoopFinished();
  });
  connect(runHost_, &WizardRunHost::EndTold, this, &TForm3::EndRun);
}

void TForm3::ShowFreeSpace(double megabytes) { Label3->setText(MegabytesText(megabytes)); }

void TForm3::FreeSpaceTest() {
  const SpaceNeeded space =
      TestSpace(job_, moveButton->isChecked() ? Transfer::Move : Transfer::Copy);
  // Unlike kestrova-sort, Start stays off on an unmeasured destination even when the run
  // would write nothing: the page has no free space to show for it.
  const bool enough = space.FreeBytes >= space.NeededBytes;
  Label6->setVisible(!enough);
  StartSortingBtn->setEnabled(enough);
}

void TForm3::ShowTotalSize() {
  Label5->setText(SizeText(static_cast<double>(job_.TotalPhotoBytes())));
}

// A cancelled browser only tests again; a chosen folder is measured first.
void TForm3::FolderToSaveBtn1Click() {
  const QString chosen = TheDialogs().BrowseForFolder(job_.DestinationFolder, true);
  if (chosen.isEmpty()) {
    FreeSpaceTest();
    return;
  }
  job_.DestinationFolder = chosen;
  destinationEdit->setText(chosen);
  emit DestinationChosen(chosen);
}

void TForm3::ClearBtnClick() {
  job_.DestinationFolder.clear();
  destinationEdit->clear();
  Label3->clear();
  Label6->hide();
}

void TForm3::SetRunButtonsEnabled(bool enabled) {
  for (PictureButton* button : {StartSortingBtn, BackBtn2, FolderToSaveBtn1, ClearBtn}) {
    button->setEnabled(enabled);
  }
}

void TForm3::StartSortingBtnClick() { StartSorting(); }

void TForm3::StartSorting() {
  if (job_.Photos().isEmpty()) {
    TheDialogs().ShowInformation(tr("No files to sort! Please select folders with \"jpeg\" files"));
    emit NoPhotosToSort();
    return;
  }
  if (destinationEdit->text().isEmpty()) {
    TheDialogs().ShowInformation(tr("Please select folder for processed photos"));
    return;
  }
  if (DestinationIsASource(destinationEdit->text(), job_.SourceFolderPaths())) {
    TheDialogs().ShowError(
        tr("The folder for processed photos is one of the source folders. "
           "Please select another folder"));
    return;
  }
  job_.Transfer = copyButton->isChecked() ? Transfer::Copy : Transfer::Move;
  emit StartAsked();
}

void TForm3::StartRun(SortOptions options, std::shared_ptr<RunJournal> journal) {
  SetRunButtonsEnabled(false);
  DropRepeatedPhotos(job_);
  if (const qsizetype left = DropPhotosInDestination(job_); left > 0) {
    TheDialogs().ShowInformation(PhotosLeftOutText(left));
  }
  SortRunSetup setup = runSetup_;
  setup.Journal = std::move(journal);
  setup.SkipDuplicates = SkipDuplicatesBox->isChecked();
  // The thread deletes itself when the run is over.
  auto* thread = new TSortingThread(job_, std::move(options), *runHost_, std::move(setup));
  thread->start();
}

void TForm3::ShowRunProgress(int sortedCount, int percent) {
  emit SortedCountChanged(sortedCount);
  if (percent >= 0) ProgressBar1->setValue(percent);
}

void TForm3::EndRun(bool openFolder) {
  if (openFolder) TheDialogs().OpenFolder(destinationEdit->text());
  job_.ClearAfterRun();
  ShowTotalSize();
  SetRunButtonsEnabled(true);
  ProgressBar1->setValue(0);
  emit RunFinished(CheckBox1->isChecked());
}

void TForm3::BackBtn2Click() { emit BackAsked(); }

void TForm3::Image5Click() { TheDialogs().OpenHelp(); }

}  // namespace kestrova
