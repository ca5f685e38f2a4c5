/*
 * Builds a fixed-size window of three stacked pages and two modal dialogs, and carries each signal
 * to the page, dialog or service that answers it. Settings are loaded into job_ before the pages
 * are made, since two of them work on that same job. A run passes from page 3 through StartRun,
 * which saves the destination, gathers the options and opens a journal, to the progress dialog,
 * and ends in AfterRun on page 1. Stopping a run goes through a flag in job_.
 */
#include "app/main_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "app/desktop_shortcut.h"
#include "app/known_folders.h"
#include "app/run_journals_folder.h"
#include "app/settings_file.h"
#include "app/space_checker.h"
#include "engine/journal/run_journal.h"
#include "engine/naming/sort_options.h"
#include "pages/destination_page.h"
#include "pages/options_page.h"
#include "pages/page_switch.h"
#include "pages/picture_button.h"
#include "pages/searching_dialog.h"
#include "pages/sorting_dialog.h"
#include "pages/source_folders_page.h"
#include "platform/dialogs.h"
#include "platform/disk_scanner.h"
#include "platform/folder_separator.h"
#include "platform/path_codec.h"

namespace kestrova {

TMainForm::TMainForm(bool instanceOwned, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(tr("Kestrova 3 - perfect order of your photos"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(665, 550);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  FormCreate(instanceOwned);
  // Without the instance lock no page or dialog is made and their pointers stay null, so the
  // caller must check Terminated() before using the window.
  if (terminated_) return;

  Form11 = new TForm1(job_, this);
  Form21 = new TForm2(this);
  Form31 = new TForm3(job_, this);
  // All pages fill the same rectangle, so showing one means hiding the others. The casts give the
  // list a single element type.
  for (QWidget* page : {static_cast<QWidget*>(Form11), static_cast<QWidget*>(Form21),
                        static_cast<QWidget*>(Form31)}) {
    page->setGeometry(0, 0, 665, 550);
  }
  Form21->hide();
  Form31->hide();
  Form11->show();

  Form5 = new TForm5(this);
  Form6 = new TForm6(this);
  // Comes last, because connect needs every page and dialog to exist.
  WirePages();
}

TMainForm::~TMainForm() = default;

// Only a missing instance lock ends the program here; settings errors are told and startup goes
// on. LoadPath is tried only when the file is there or could be made.
void TMainForm::FormCreate(bool instanceOwned) {
  if (!instanceOwned) {
    TheDialogs().ShowError(tr("Application is already running"));
    terminated_ = true;
    return;
  }
  // A settings file that cannot be made is told; the program goes on with the default
  // destination and will tell again when a run tries to save it.
  if (const auto error = CreateSettingsFileIfMissing()) {
    TheDialogs().ShowError(*error);
  } else if (const auto loadError = LoadPath(job_)) {
    TheDialogs().ShowError(*loadError);
  }
  // Also covers a failed load. With pictures in /home/user/Pictures the default becomes
  // "/home/user/Pictures/Sorted Photos".
  if (job_.DestinationFolder.isEmpty()) {
    job_.DestinationFolder =
        GetSpecialPath() + kFolderSeparatorText + QStringLiteral("Sorted Photos");
  }
}

// The listed photos are let go as at the end of a run.
void TMainForm::WirePages() {
  connect(Form11, &TForm1::FoundCountChanged, Form5, &TForm5::ShowFoundCount);
  // exec() keeps its own event loop, so this slot returns only when the dialog closes, which
  // ScanFinished brings about.
  connect(Form11, &TForm1::ScanStarted, Form5, [this] { Form5->exec(); });
  connect(Form11, &TForm1::ScanFinished, Form5, &TForm5::CloseAtScanEnd);
  connect(Form5, &TForm5::StopAsked, Form11->dcDiskScanner1, &TdcDiskScanner::Stop);
  connect(Form11, &TForm1::TotalSizeChanged, Form31, &TForm3::ShowTotalSize);
  connect(Form11, &TForm1::NextAsked, this, [this] { SwitchPage(Form11, Form21); });

  connect(Form21, &TForm2::BackAsked, this, [this] { SwitchPage(Form21, Form11); });
  connect(Form21, &TForm2::NextAsked, this, &TMainForm::EnterDestinationPage);

  connect(Form31, &TForm3::BackAsked, this, [this] { SwitchPage(Form31, Form21); });
  connect(Form31->FolderToSaveBtn1, &QPushButton::clicked, this,
          &TMainForm::Form31FolderToSaveBtn1Click);
  // The new folder is measured first, because the test that follows judges by the space just
  // measured.
  connect(Form31, &TForm3::DestinationChosen, this, [this](const QString& folder) {
    MeasureFreeSpace(folder);
    Form31->FreeSpaceTest();
  });
  connect(Form31, &TForm3::NoPhotosToSort, this, [this] { SwitchPage(Form31, Form11); });
  connect(Form31, &TForm3::StartAsked, this, &TMainForm::StartRun);
  connect(Form31, &TForm3::SortedCountChanged, Form6, &TForm6::ShowSortedCount);
  connect(Form31, &TForm3::RunLoopFinished, Form6, &TForm6::CloseFromRun);
  connect(Form31, &TForm3::RunFinished, this, &TMainForm::AfterRun);

  // Only asks for the stop; the dialog is closed by RunLoopFinished once the run's loop has ended.
  connect(Form6, &TForm6::StopAsked, this, [this] { job_.StopRequested = true; });
}

// Every visit of page 3 starts here: it shows the destination, measures its free space
// (not when there is none to measure) and decides whether a run may start.
void TMainForm::EnterDestinationPage() {
  SwitchPage(Form21, Form31);
  Form31->destinationEdit->setText(job_.DestinationFolder);
  if (!Form31->destinationEdit->text().isEmpty()) MeasureFreeSpace(Form31->destinationEdit->text());
  Form31->FreeSpaceTest();
}

void TMainForm::MeasureFreeSpace(const QString& destination) {
  Form31->ShowFreeSpace(SpaceChecker(job_, destination));
}

// Everything that can fail comes before the run starts: a failed save or journal is told and
// leaves the user on page 3 with nothing sorted.
void TMainForm::StartRun() {
  if (const auto error = SavePath(job_)) {
    TheDialogs().ShowError(*error);
    return;
  }
  // The worker never reads a widget: it gets a snapshot of the options taken here.
  SortOptions options;
  // Page 2 fills in its share of the options; the folder structure, source folders and types come
  // from page 1.
  Form21->FillOptions(options);
  options.KeepFolderStructure = Form11->CheckBox2->isChecked();
  options.SourceFolders = Form11->GridPaths();
  options.Types = Form11->Types();
  // A run that could not be undone is not started.
  std::string error;
  std::shared_ptr<RunJournal> journal =
      RunJournal::Create(PathToNative(GetRunJournalsPath()), PathToNative(job_.DestinationFolder),
                         job_.Transfer, PathsToNative(job_.SourceFolderPaths()), error);
  if (!journal) {
    TheDialogs().ShowError(tr("The journal of this run cannot be written in %1: %2")
                               .arg(GetRunJournalsPath(), QString::fromLocal8Bit(error.c_str())));
    return;
  }
  Form31->StartRun(std::move(options), std::move(journal));
  // Must follow the start of the run, as exec() does not return until the dialog is closed.
  Form6->exec();
}

void TMainForm::AfterRun(bool desktopShortcutWanted) {
  // Emptied while still hidden, so page 1 appears ready for the next sort.
  Form11->EmptyGrid();
  SwitchPage(Form31, Form11);
  if (desktopShortcutWanted) CreateShortcut(job_.DestinationFolder);
}

void TMainForm::Form31FolderToSaveBtn1Click() { Form31->FolderToSaveBtn1Click(); }

void TMainForm::closeEvent(QCloseEvent* event) {
  job_.ClearAfterRun();
  event->accept();
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events come again whenever the window is shown anew; only the first centres it, so a
  // place chosen by the user is kept.
  if (centred_) return;
  centred_ = true;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The frame includes the title bar. On a free area of 1920 by 1080 at the origin, a frame of
    // 665 by 580 gets its top left corner at 627, 250.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

}  // namespace kestrova
