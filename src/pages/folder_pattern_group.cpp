#include "pages/folder_pattern_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "engine/naming/option_words.h"
#include "engine/naming/sort_options.h"
#include "pages/options_page_controls.h"
#include "pages/pattern_box_rows.h"
#include "platform/dialogs.h"
#include "platform/folder_separator.h"

namespace kestrova {
namespace {

constexpr int kRowSize = 11;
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
  for (const char separator : kFolderSeparatorItems) items << QString(QChar(separator));
  return items;
}

QStringList ItemsAt(int position) {
  return IsSeparatorPosition(position) ? SeparatorItems() : PartItems();
}

// A preset's text as page 2 shows it: its row spelled out in the shown words and closed
// with the folder separator.
QString PresetText(const FolderRow& row) {
  QString text;
  for (int position = 0; position < kRowSize; ++position) {
    if (row.at(position) >= 0) text += ItemsAt(position).at(row.at(position));
  }
  return text + kFolderSeparatorText;
}

QString Placeholder() {
  return QString(59, QLatin1Char(' ')) + FolderStructureGroup::tr("Folder structure preview");
}

}  // namespace

FolderStructureGroup::FolderStructureGroup(QWidget* parent)
    : QGroupBox(tr(" Sorting options (folder structure) "), parent) {
  setObjectName(QStringLiteral("GroupBox1"));

  Label5 = NewLabel(QStringLiteral("Label5"), tr("Presets:"), this);
  QStringList presetItems{QString()};
  for (const FolderRow& preset : kFolderPresetRows) presetItems << PresetText(preset);
  ComboBox1 =
      NewDropDown(QStringLiteral("ComboBox1"), tr("Folder structure presets"), presetItems, this);
  Label5->setBuddy(ComboBox1);

  Label6 = NewLabel(QStringLiteral("Label6"), tr("Choose your own folder structure:"), this);
  for (int position = 0; position < kRowSize; ++position) {
    const int number = position / 2 + 1;
    const QString accessibleName = IsSeparatorPosition(position)
                                       ? tr("Folder separator %1").arg(number)
                                       : tr("Folder part %1").arg(number);
    QComboBox* box = NewDropDown(QStringLiteral("ComboBox%1").arg(position + 2), accessibleName,
                                 ItemsAt(position), this);
    box->setFixedWidth(IsSeparatorPosition(position) ? kSeparatorBoxWidth : kPartBoxWidth);
    row_.at(position) = box;
  }
  ComboBox2 = row_[0];
  ComboBox3 = row_[1];
  ComboBox4 = row_[2];
  ComboBox5 = row_[3];
  ComboBox6 = row_[4];
  ComboBox7 = row_[5];
  ComboBox8 = row_[6];
  ComboBox9 = row_[7];
  ComboBox10 = row_[8];
  ComboBox11 = row_[9];
  ComboBox12 = row_[10];

  Edit4 = NewStructureField(QStringLiteral("Edit4"), tr("Folder structure preview"), this);

  CheckBox1 = new QCheckBox(tr("Write month in words"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setAccessibleName(CheckBox1->text());

  // The start-up row is preset 4 plus a separator after the day.
  ComboBox1->setCurrentIndex(4);
  for (int position = 0; position < kRowSize; ++position) {
    row_.at(position)->setCurrentIndex(kInitialFolderRow.at(position));
  }
  ShowStructure(Edit4, ComboBox1->currentText());

  auto* rowLayout = new QHBoxLayout;
  rowLayout->setSpacing(4);
  for (QComboBox* box : row_) rowLayout->addWidget(box);
  rowLayout->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label5);
  layout->addWidget(ComboBox1);
  layout->addWidget(Label6);
  layout->addLayout(rowLayout);
  layout->addWidget(Edit4);
  layout->addWidget(CheckBox1);
  layout->addStretch();

  connect(ComboBox1, &QComboBox::activated, this, &FolderStructureGroup::ComboBox1Select);
  connect(ComboBox2, &QComboBox::activated, this, &FolderStructureGroup::ComboBox2Select);
  connect(ComboBox3, &QComboBox::activated, this, &FolderStructureGroup::ComboBox3Select);
  connect(ComboBox4, &QComboBox::activated, this, &FolderStructureGroup::ComboBox4Select);
  connect(ComboBox5, &QComboBox::activated, this, &FolderStructureGroup::ComboBox5Select);
  connect(ComboBox6, &QComboBox::activated, this, &FolderStructureGroup::ComboBox6Select);
  connect(ComboBox7, &QComboBox::activated, this, &FolderStructureGroup::ComboBox7Select);
  connect(ComboBox8, &QComboBox::activated, this, &FolderStructureGroup::ComboBox8Select);
  connect(ComboBox9, &QComboBox::activated, this, &FolderStructureGroup::ComboBox9Select);
  connect(ComboBox10, &QComboBox::activated, this, &FolderStructureGroup::ComboBox10Select);
  connect(ComboBox11, &QComboBox::activated, this, &FolderStructureGroup::ComboBox11Select);
  connect(ComboBox12, &QComboBox::activated, this, &FolderStructureGroup::ComboBox12Select);
}

QString FolderStructureGroup::FolderStructurePreview() const {
  QString text;
  for (const QComboBox* box : row_) {
    if (box->currentIndex() >= 0) text += box->currentText();
  }
  return text;
}

void FolderStructureGroup::FillOptions(SortOptions& options) const {
  FolderRow row{};
  for (int position = 0; position < kRowSize; ++position) {
    row.at(position) = row_.at(position)->currentIndex();
  }
  options.Folders = FolderPatternOf(row, CheckBox1->isChecked());
}

void FolderStructureGroup::ComboBox1Select(int index) {
  if (index <= 0) {
    for (QComboBox* box : row_) box->setCurrentIndex(-1);
    ShowStructure(Edit4, Placeholder());
    return;
  }
  const FolderRow& preset = kFolderPresetRows.at(index - 1);
  for (int position = 0; position < kRowSize; ++position) {
    row_.at(position)->setCurrentIndex(preset.at(position));
  }
  ShowStructure(Edit4, ComboBox1->itemText(index));
}

void FolderStructureGroup::ComboBox2Select(int index) { RowSelect(0, index); }
void FolderStructureGroup::ComboBox3Select(int index) { RowSelect(1, index); }
void FolderStructureGroup::ComboBox4Select(int index) { RowSelect(2, index); }
void FolderStructureGroup::ComboBox5Select(int index) { RowSelect(3, index); }
void FolderStructureGroup::ComboBox6Select(int index) { RowSelect(4, index); }
void FolderStructureGroup::ComboBox7Select(int index) { RowSelect(5, index); }
void FolderStructureGroup::ComboBox8Select(int index) { RowSelect(6, index); }
void FolderStructureGroup::ComboBox9Select(int index) { RowSelect(7, index); }
void FolderStructureGroup::ComboBox10Select(int index) { RowSelect(8, index); }
void FolderStructureGroup::ComboBox11Select(int index) { RowSelect(9, index); }
void FolderStructureGroup::ComboBox12Select(int index) { RowSelect(10, index); }

void FolderStructureGroup::RowSelect(int position, int index) {
  QComboBox* chosen = row_.at(position);
  if (index <= 0) {
    // Removing a part or separator removes everything after it, keeping the run unbroken.
    for (int right = position; right < kRowSize; ++right) row_.at(right)->setCurrentIndex(-1);
    ComboBox1->setCurrentIndex(-1);
    ShowStructure(Edit4, position == 0 ? Placeholder() : FolderStructurePreview());
    return;
  }
  if (position > 0 && row_.at(position - 1)->currentIndex() < 0) {
    chosen->setCurrentIndex(-1);
    TheDialogs().ShowPlain(IsSeparatorPosition(position) ? tr("Choose previous folder")
                                                         : tr("Choose previous separator"));
    return;
  }
  ComboBox1->setCurrentIndex(-1);
  ShowStructure(Edit4, FolderStructurePreview());
}

}  // namespace kestrova
