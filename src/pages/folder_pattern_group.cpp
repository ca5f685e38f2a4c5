#include "pages/folder_pattern_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "engine/naming/option_words.h"
#include "engine/naming/place_index.h"
#include "engine/naming/sort_options.h"
#include "pages/date_options_row.h"
#include "pages/options_page_controls.h"
#include "pages/pattern_box_rows.h"
#include "pages/position_count_label.h"
#include "platform/dialogs.h"
#include "platform/folder_separator.h"

namespace kestrova {
namespace {

constexpr int kFolderRowSize = 11;
constexpr int kPartBoxWidth = 67;
constexpr int kSeparatorBoxWidth = 32;

// Even row positions are part boxes, odd ones separator boxes.
bool IsSeparatorPosition(int position) { return position % 2 == 1; }

QStringList PartItems() {
  QStringList items{QString()};
  for (const char* word : kFolderPartWords) {
    items << QCoreApplication::translate("kestrova::OptionWords", word);
  }
  return items;
}

QStringList SeparatorItems() {
  QStringList items{QString()};
  for (const char separator : kFolderSeparatorItems) {
    items << (separator == ' ' ? QCoreApplication::translate("kestrova::OptionWords", kSpaceWord)
                               : QString(QChar(separator)));
  }
  return items;
}

QStringList ItemsAt(int position) {
  return IsSeparatorPosition(position) ? SeparatorItems() : PartItems();
}

// A preset's text as page 2 shows it: its row spelled out in the shown words and closed
// with the folder separator.
QString PresetText(const FolderRow& row) {
  QString text;
  for (int position = 0; position < kFolderRowSize; ++position) {
    if (row.at(position) >= 0) text += ItemsAt(position).at(row.at(position));
  }
  return text + kFolderSeparatorText;
}

QString FolderPreviewPlaceholder() {
  return QString(59, QLatin1Char(' ')) + FolderStructureGroup::tr("Folder structure preview");
}

}  // namespace

FolderStructureGroup::FolderStructureGroup(const SortJob& job, QWidget* parent)
    : QGroupBox(tr(" Sorting options (folder structure) "), parent) {
  setObjectName(QStringLiteral("folderStructureGroup"));

  QLabel* presetsLabel = NewLabel(QStringLiteral("folderPresetsLabel"), tr("Presets:"), this);
  QStringList presetItems{QString()};
  for (const FolderRow& preset : kFolderPresetRows) presetItems << PresetText(preset);
  presetBox_ = NewDropDown(QStringLiteral("folderPresetBox"), tr("Folder structure presets"),
                           presetItems, this);
  presetsLabel->setBuddy(presetBox_);

  QLabel* ownLabel = NewLabel(QStringLiteral("ownFolderStructureLabel"),
                              tr("Choose your own folder structure:"), this);
  for (int position = 0; position < kFolderRowSize; ++position) {
    const int number = position / 2 + 1;
    const bool separator = IsSeparatorPosition(position);
    const QString accessibleName =
        separator ? tr("Folder separator %1").arg(number) : tr("Folder part %1").arg(number);
    const QString objectName =
        QString::fromLatin1(separator ? "folderSeparatorBox%1" : "folderPartBox%1").arg(number);
    QComboBox* box = NewDropDown(objectName, accessibleName, ItemsAt(position), this);
    box->setFixedWidth(separator ? kSeparatorBoxWidth : kPartBoxWidth);
    rowBoxes_.at(position) = box;
    connect(box, &QComboBox::activated, this,
            [this, position](int index) { OnRowBoxChosen(position, index); });
  }

  previewField_ = NewStructureField(QStringLiteral("folderStructurePreview"),
                                    tr("Folder structure preview"), this);

  monthInWordsBox_ = new QCheckBox(tr("Write month in words"), this);
  monthInWordsBox_->setObjectName(QStringLiteral("monthInWordsBox"));
  monthInWordsBox_->setAccessibleName(monthInWordsBox_->text());
  dateOptions_ = new DateOptionsRow(job, this);
  positionCount_ = new PositionCountLabel(job, this);

  // The start-up row is preset 4 plus a separator after the day.
  presetBox_->setCurrentIndex(4);
  for (int position = 0; position < kFolderRowSize; ++position) {
    rowBoxes_.at(position)->setCurrentIndex(kInitialFolderRow.at(position));
  }
  ShowStructure(previewField_, presetBox_->currentText());

  auto* rowLayout = new QHBoxLayout;
  rowLayout->setSpacing(4);
  for (QComboBox* box : rowBoxes_) rowLayout->addWidget(box);
  rowLayout->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(presetsLabel);
  layout->addWidget(presetBox_);
  layout->addWidget(ownLabel);
  layout->addLayout(rowLayout);
  layout->addWidget(previewField_);
  layout->addWidget(positionCount_);
  layout->addWidget(monthInWordsBox_);
  layout->addWidget(dateOptions_);
  layout->addStretch();

  connect(presetBox_, &QComboBox::activated, this, &FolderStructureGroup::OnPresetChosen);
}

QString FolderStructureGroup::FolderStructurePreview() const {
  QString text;
  for (int position = 0; position < kFolderRowSize; ++position) {
    const QComboBox* box = rowBoxes_.at(position);
    if (box->currentIndex() < 0) continue;
    // The blank is shown by its word in its box, by itself in the preview.
    const bool space = IsSeparatorPosition(position) && box->currentIndex() > 0 &&
                       kFolderSeparatorItems.at(box->currentIndex() - 1) == ' ';
    text += space ? QStringLiteral(" ") : box->currentText();
  }
  return text;
}

void FolderStructureGroup::FillOptions(SortOptions& options) const {
  FolderRow row{};
  for (int position = 0; position < kFolderRowSize; ++position) {
    row.at(position) = rowBoxes_.at(position)->currentIndex();
  }
  options.Folders = FolderPatternOf(row, monthInWordsBox_->isChecked());
  dateOptions_->FillRules(options.Dates);
}

void FolderStructureGroup::showEvent(QShowEvent* event) {
  QGroupBox::showEvent(event);
  UpdatePositionCount();
}

void FolderStructureGroup::UpdatePositionCount() {
  SortOptions options;
  FillOptions(options);
  options.Rename.reset();
  if (UsesPlaces(options)) {
    positionCount_->ShowCount();
  } else {
    positionCount_->hide();
  }
}

void FolderStructureGroup::OnPresetChosen(int index) {
  if (index <= 0) {
    for (QComboBox* box : rowBoxes_) box->setCurrentIndex(-1);
    ShowStructure(previewField_, FolderPreviewPlaceholder());
    UpdatePositionCount();
    return;
  }
  const FolderRow& preset = kFolderPresetRows.at(index - 1);
  for (int position = 0; position < kFolderRowSize; ++position) {
    rowBoxes_.at(position)->setCurrentIndex(preset.at(position));
  }
  ShowStructure(previewField_, presetBox_->itemText(index));
  UpdatePositionCount();
}

void FolderStructureGroup::OnRowBoxChosen(int position, int index) {
  QComboBox* chosen = rowBoxes_.at(position);
  if (index <= 0) {
    // Removing a part or separator removes everything after it, keeping the run unbroken.
    for (int right = position; right < kFolderRowSize; ++right)
      rowBoxes_.at(right)->setCurrentIndex(-1);
    presetBox_->setCurrentIndex(-1);
    ShowStructure(previewField_,
                  position == 0 ? FolderPreviewPlaceholder() : FolderStructurePreview());
    UpdatePositionCount();
    return;
  }
  if (position > 0 && rowBoxes_.at(position - 1)->currentIndex() < 0) {
    chosen->setCurrentIndex(-1);
    TheDialogs().ShowPlain(IsSeparatorPosition(position) ? tr("Choose previous folder")
                                                         : tr("Choose previous separator"));
    return;
  }
  presetBox_->setCurrentIndex(-1);
  ShowStructure(previewField_, FolderStructurePreview());
  UpdatePositionCount();
}

}  // namespace kestrova
