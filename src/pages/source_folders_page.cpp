#include "pages/source_folders_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <memory>

#include "pages/page_decor.h"
#include "pages/picture_button.h"
#include "platform/dialogs.h"
#include "platform/disk_scanner.h"
#include "platform/folder_separator.h"

namespace kestrova {
namespace {

constexpr int kFirstDataRows = 12;
constexpr int kRowHeight = 22;
enum GridColumn { kNumberColumn = 0, kPathColumn = 1, kCountColumn = 2, kCheckColumn = 3 };

QString RowNumberText(int row) { return QString(8, u' ') + QString::number(row); }

// The folder browser's answer without a trailing separator, except for the root.
QString WithoutTrailingSeparator(QString folder) {
  while (folder.size() > 1 && folder.endsWith(kFolderSeparator)) folder.chop(1);
  return folder;
}

}  // namespace

TForm1::TForm1(SortJob& job, QWidget* parent) : QWidget(parent), job_(job) {
  setObjectName(QStringLiteral("Form11"));
  BuildControls();
  BuildGrid();
  Image3 = new HelpIcon(QStringLiteral("Image3"), QPoint(637, 3), this);

  dcDiskScanner1 = new TdcDiskScanner(this);
  dcDiskScanner1->setObjectName(QStringLiteral("dcDiskScanner1"));
  dcDiskScanner1->SearchMask = PhotoSearchMaskFor(kJpegOnly);
  dcDiskScanner1->IncludeSubfolders = CheckBox1->isChecked();
  dcDiskScanner1->OnFileFound = [this](TdcDiskScanner& sender, const QString& fileName,
                                       long double fileSize) {
    dcDiskScanner1FileFound(sender, fileName, fileSize);
  };
  dcDiskScanner1->OnScanDone = [this](TdcDiskScanner& sender, int32_t totalFiles,
                                      long double totalSize) {
    dcDiskScanner1ScanDone(sender, totalFiles, totalSize);
  };

  connect(Image3, &HelpIcon::clicked, this, &TForm1::Image3Click);
  connect(AddFolderBtn, &QPushButton::clicked, this, &TForm1::AddFolderBtnClick);
  connect(DelCheckedBtn, &QPushButton::clicked, this, &TForm1::DelCheckedBtnClick);
  connect(CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
  connect(OtherTypesBox, &QCheckBox::clicked, this, &TForm1::OtherTypesBoxClick);
  connect(NextStepBtn1, &QPushButton::clicked, this, &TForm1::NextStepBtn1Click);
}

void TForm1::BuildControls() {
  Image2 = new PageHeader(QStringLiteral("Image2"),
                          tr("Step 1. Select folders with photos to be sorted"),
                          QRect(8, 0, 560, 28), this);

  GroupBox1 = new QGroupBox(tr(" Select photos to sort "), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setAccessibleName(tr("Select photos to sort"));
  GroupBox1->setGeometry(8, 40, 649, 457);

  AddFolderBtn = new PictureButton(QStringLiteral("AddFolderBtn"), "Add folder",
                                   QRect(16, 32, 182, 41), GroupBox1);
  Label2 = new QLabel(tr("Already selected folders:"), GroupBox1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAccessibleName(Label2->text());
  Label2->move(18, 92);
  Label2->adjustSize();

  CheckBox2 = new QCheckBox(tr("Keep folder structure"), GroupBox1);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox2->setAccessibleName(CheckBox2->text());
  CheckBox2->setToolTip(tr("Takes name of last folder in every path from table above"));
  CheckBox2->move(18, 420);
  CheckBox2->adjustSize();

  OtherTypesBox = new QCheckBox(tr("Also sort RAW, HEIC and video files"), GroupBox1);
  OtherTypesBox->setObjectName(QStringLiteral("OtherTypesBox"));
  OtherTypesBox->setAccessibleName(OtherTypesBox->text());
  OtherTypesBox->setToolTip(
      tr("HEIC, AVIF, camera raw, PNG, WebP, TIFF, MOV and MP4 files, with their .xmp, .THM "
         "and .AAE files. Choose before adding folders."));
  OtherTypesBox->adjustSize();
  // Beside "Keep folder structure": the row below the list has no room for a second line.
  OtherTypesBox->move(CheckBox2->geometry().right() + 24, 420);

  CheckBox1 = new QCheckBox(tr("Include subfolders"), GroupBox1);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setAccessibleName(CheckBox1->text());
  CheckBox1->setChecked(true);
  CheckBox1->hide();

  DelCheckedBtn = new PictureButton(QStringLiteral("DelCheckedBtn"), "Delete selected",
                                    QRect(494, 418, 139, 25), GroupBox1);
  NextStepBtn1 = new PictureButton(QStringLiteral("NextStepBtn1"), "Next step",
                                   QRect(483, 503, 179, 41), this);
}

void TForm1::BuildGrid() {
  AdvStringGrid1 = new QTableWidget(kFirstDataRows, 4, GroupBox1);
  QTableWidget* grid = AdvStringGrid1;
  grid->setObjectName(QStringLiteral("AdvStringGrid1"));
  grid->setAccessibleName(tr("Already selected folders"));
  grid->setGeometry(16, 114, 617, 292);
  grid->setHorizontalHeaderLabels({QString(), tr("Path"), tr("Number of photos"), QString()});
  const int widths[] = {64, 336, 169, 32};
  for (int column = 0; column < 4; ++column) grid->setColumnWidth(column, widths[column]);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setSectionsClickable(false);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->horizontalHeader()->setFixedHeight(kRowHeight);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid->setRowHeight(kFirstDataRows - 1, kRowHeight + 2);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The grid's own selection colour is not drawn.
  QPalette plain = grid->palette();
  plain.setColor(QPalette::Highlight, plain.color(QPalette::Base));
  plain.setColor(QPalette::HighlightedText, plain.color(QPalette::Text));
  grid->setPalette(plain);
  WriteRowNumbers();
}

void TForm1::AppendGridRow() {
  AdvStringGrid1->insertRow(AdvStringGrid1->rowCount());
  WriteRowNumbers();
}

void TForm1::WriteRowNumbers() {
  for (int row = 0; row < AdvStringGrid1->rowCount(); ++row) {
    auto* item = new QTableWidgetItem(RowNumberText(row + 1));
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(AdvStringGrid1->palette().button());
    AdvStringGrid1->setItem(row, kNumberColumn, item);
  }
}

void TForm1::SetTextCell(int row, int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  AdvStringGrid1->setItem(row, column, item);
}

void TForm1::PutCheckBox(int folder) {
  if (AdvStringGrid1->item(folder, kCheckColumn) != nullptr) return;  // keeps its tick
  auto* box = new QTableWidgetItem;
  box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  box->setCheckState(Qt::Unchecked);
  AdvStringGrid1->setItem(folder, kCheckColumn, box);
}

QStringList TForm1::GridPaths() const {
  QStringList paths;
  for (int row = 0; row < AdvStringGrid1->rowCount(); ++row) {
    const QTableWidgetItem* item = AdvStringGrid1->item(row, kPathColumn);
    paths << (item != nullptr ? item->text() : QString());
  }
  return paths;
}

PhotoTypes TForm1::Types() const { return OtherTypesBox->isChecked() ? kAllPhotoTypes : kJpegOnly; }

void TForm1::OtherTypesBoxClick() { dcDiskScanner1->SearchMask = PhotoSearchMaskFor(Types()); }

void TForm1::EnableOtherTypesBox() { OtherTypesBox->setEnabled(job_.SourceFolders().isEmpty()); }

void TForm1::EmptyGrid() {
  for (int row = 0; row < AdvStringGrid1->rowCount(); ++row) {
    for (int column = 0; column < AdvStringGrid1->columnCount(); ++column) {
      std::unique_ptr<QTableWidgetItem> emptied(AdvStringGrid1->takeItem(row, column));
    }
  }
  WriteRowNumbers();
  EnableOtherTypesBox();
}

void TForm1::AddFolderBtnClick() {
  SortJob& job = job_;
  if (!IsExistingFolder(job.LastSourceFolder)) job.LastSourceFolder.clear();
  const QString chosen =
      WithoutTrailingSeparator(TheDialogs().BrowseForFolder(job.LastSourceFolder, false));
  if (chosen.isEmpty()) return;
  job.LastSourceFolder = chosen;
  if (job.ListsSourceFolder(chosen)) return;

  job.AddSourceFolder(chosen);
  EnableOtherTypesBox();
  const QList<SourceFolder>& folders = job.SourceFolders();
  if (folders.size() > kFirstDataRows) AppendGridRow();
  for (int folder = 0; folder < folders.size(); ++folder) {
    SetTextCell(folder, kPathColumn, folders.at(folder).Path);
    PutCheckBox(folder);
  }

  emit FoundCountChanged(ScanCount());
  dcDiskScanner1->Folder = chosen;
  dcDiskScanner1->Execute();
  // A scan that is over already has nothing left to wait for.
  if (dcDiskScanner1->Scanning()) emit ScanStarted();
}

int TForm1::ScanCount() const {
  const QList<SourceFolder>& folders = job_.SourceFolders();
  return folders.isEmpty() ? 0 : static_cast<int>(folders.constLast().PhotoCount);
}

void TForm1::dcDiskScanner1FileFound(TdcDiskScanner& /*Sender*/, const QString& FileName,
                                     long double FileSize) {
  job_.AddFoundPhoto(FileName, static_cast<uint64_t>(FileSize));
  emit FoundCountChanged(ScanCount());
}

void TForm1::dcDiskScanner1ScanDone(TdcDiskScanner& /*Sender*/, int32_t /*TotalFiles*/,
                                    long double /*TotalSize*/) {
  SetTextCell(static_cast<int>(job_.SourceFolders().size()) - 1, kCountColumn,
              QString::number(ScanCount()));
  emit ScanFinished();
  emit TotalSizeChanged();
}

QList<bool> TForm1::TickedFolders() const {
  const qsizetype folders = job_.SourceFolders().size();
  QList<bool> ticked(folders, false);
  for (int row = 0; row < folders && row < AdvStringGrid1->rowCount(); ++row) {
    const QTableWidgetItem* box = AdvStringGrid1->item(row, kCheckColumn);
    ticked[row] = box != nullptr && box->checkState() == Qt::Checked;
  }
  return ticked;
}

void TForm1::DelCheckedBtnClick() {
  // Each folder goes with the photos its own scan found, so that a photo a listed
  // subfolder (or parent) found too stays: the rows left and their counts still say
  // exactly what a run will sort.
  if (job_.RemoveSourceFolders(TickedFolders()) > 0) emit TotalSizeChanged();

  EmptyGrid();
  const QList<SourceFolder>& folders = job_.SourceFolders();
  for (int folder = 0; folder < folders.size(); ++folder) {
    SetTextCell(folder, kPathColumn, folders.at(folder).Path);
    PutCheckBox(folder);
    SetTextCell(folder, kCountColumn, QString::number(folders.at(folder).PhotoCount));
  }
  EnableOtherTypesBox();
}

void TForm1::Image3Click() { TheDialogs().OpenHelp(); }

void TForm1::CheckBox1Click() {
  dcDiskScanner1->IncludeSubfolders = !dcDiskScanner1->IncludeSubfolders;
}

void TForm1::NextStepBtn1Click() { emit NextAsked(); }

}  // namespace kestrova
