#include "pages/name_pattern_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/naming/option_words.h"
#include "engine/naming/sort_options.h"
#include "pages/options_page_controls.h"
#include "pages/pattern_box_rows.h"

namespace kestrova {
namespace {

constexpr int kRowSize = 9;
constexpr int kLeading = 0;
constexpr int kTrailing = kRowSize - 1;

enum class Kind { OuterSeparator, Part, InnerSeparator };

Kind KindAt(int position) {
  if (position == kLeading || position == kTrailing) return Kind::OuterSeparator;
  return position % 2 == 1 ? Kind::Part : Kind::InnerSeparator;
}

// The words of the options, as page 2 shows them.
QString Shown(const char* word) {
  return QCoreApplication::translate("kestrova::OptionWords", word);
}

template <size_t N>
QStringList ItemList(const std::array<char, N>& items) {
  QStringList list{QString()};
  for (const char item : items) list << QString(QChar(item));
  return list;
}

QStringList ItemsOf(Kind kind) {
  switch (kind) {
    case Kind::OuterSeparator:
      return ItemList(kOuterSeparatorItems);
    case Kind::InnerSeparator: {
      QStringList items = ItemList(kInnerSeparatorItems);
      items[kSpaceItem] = Shown(kSpaceWord);
      return items;
    }
    case Kind::Part:
      break;
  }
  QStringList parts{QString()};
  for (const char* word : kNamePartWords) parts << Shown(word);
  return parts;
}

int WidthOf(int position) {
  if (position == kLeading) return 43;
  if (position == kTrailing) return 44;
  return KindAt(position) == Kind::Part ? 77 : 59;
}

QString AccessibleNameAt(int position) {
  if (position == kLeading) return FileNameGroup::tr("Leading separator");
  if (position == kTrailing) return FileNameGroup::tr("Trailing separator");
  const int number = (position + 1) / 2;
  return KindAt(position) == Kind::Part ? FileNameGroup::tr("Name part %1").arg(number)
                                        : FileNameGroup::tr("Name separator %1").arg(number);
}

// The ten characters the custom text refuses when typed: those a Windows file name may
// not hold, and the hyphen.
bool IsRefused(QChar character) {
  static const QString refused = QStringLiteral("><|?*/\\:\"-");
  return refused.contains(character);
}

QString Placeholder() {
  return QString(54, QLatin1Char(' ')) + FileNameGroup::tr("New filenames structure preview");
}

}  // namespace

FileNameGroup::FileNameGroup(QWidget* parent) : QGroupBox(tr(" Rename files "), parent) {
  setObjectName(QStringLiteral("GroupBox2"));

  CheckBox2 = new QCheckBox(tr("Rename images"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox2->setAccessibleName(CheckBox2->text());
  Label4 = NewLabel(QStringLiteral("Label4"), tr("Custom text:"), this);
  Label4->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(QStringLiteral("Edit3"));
  Edit3->setAccessibleName(tr("Custom text"));
  Edit3->setFixedWidth(201);
  Edit3->installEventFilter(this);
  Label4->setBuddy(Edit3);
  Label1 = NewLabel(QStringLiteral("Label1"), tr("(eg. MyPhoto, BillsPhoto)"), this);

  Label2 = NewLabel(QStringLiteral("Label2"), tr("Presets:"), this);
  QStringList presetItems{QString()};
  for (const NamePreset& preset : kNamePresetRows) presetItems << Shown(preset.text);
  ComboBox13 =
      NewDropDown(QStringLiteral("ComboBox13"), tr("File name presets"), presetItems, this);
  Label2->setBuddy(ComboBox13);

  Label3 = NewLabel(QStringLiteral("Label3"), tr("Choose your own filenames structure:"), this);
  for (int position = 0; position < kRowSize; ++position) {
    QComboBox* box = NewDropDown(QStringLiteral("ComboBox%1").arg(position + 14),
                                 AccessibleNameAt(position), ItemsOf(KindAt(position)), this);
    box->setFixedWidth(WidthOf(position));
    row_.at(position) = box;
  }
  ComboBox14 = row_[0];
  ComboBox15 = row_[1];
  ComboBox16 = row_[2];
  ComboBox17 = row_[3];
  ComboBox18 = row_[4];
  ComboBox19 = row_[5];
  ComboBox20 = row_[6];
  ComboBox21 = row_[7];
  ComboBox22 = row_[8];

  Edit1 = NewStructureField(QStringLiteral("Edit1"), tr("New filenames structure preview"), this);
  ShowStructure(Edit1, Placeholder());

  auto* firstLine = new QHBoxLayout;
  firstLine->addWidget(CheckBox2);
  firstLine->addSpacing(16);
  firstLine->addWidget(Label4);
  firstLine->addWidget(Edit3);
  firstLine->addWidget(Label1);
  firstLine->addStretch();
  auto* rowLayout = new QHBoxLayout;
  rowLayout->setSpacing(4);
  for (QComboBox* box : row_) rowLayout->addWidget(box);
  rowLayout->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(firstLine);
  layout->addWidget(Label2);
  layout->addWidget(ComboBox13);
  layout->addWidget(Label3);
  layout->addLayout(rowLayout);
  layout->addWidget(Edit1);
  layout->addStretch();

  connect(ComboBox13, &QComboBox::activated, this, &FileNameGroup::ComboBox13Select);
  connect(ComboBox14, &QComboBox::activated, this, &FileNameGroup::ComboBox14Select);
  connect(ComboBox15, &QComboBox::activated, this, &FileNameGroup::ComboBox15Select);
  connect(ComboBox16, &QComboBox::activated, this, &FileNameGroup::ComboBox16Select);
  connect(ComboBox17, &QComboBox::activated, this, &FileNameGroup::ComboBox17Select);
  connect(ComboBox18, &QComboBox::activated, this, &FileNameGroup::ComboBox18Select);
  connect(ComboBox19, &QComboBox::activated, this, &FileNameGroup::ComboBox19Select);
  connect(ComboBox20, &QComboBox::activated, this, &FileNameGroup::ComboBox20Select);
  connect(ComboBox21, &QComboBox::activated, this, &FileNameGroup::ComboBox21Select);
  connect(ComboBox22, &QComboBox::activated, this, &FileNameGroup::ComboBox22Select);
}

QString FileNameGroup::FilenamesStructurePreview() const {
  QString text;
  for (int position = 0; position < kRowSize; ++position) {
    const QComboBox* box = row_.at(position);
    if (box->currentIndex() < 0) continue;
    const bool space =
        KindAt(position) == Kind::InnerSeparator && box->currentIndex() == kSpaceItem;
    text += space ? QStringLiteral(" ") : box->currentText();
  }
  return text;
}

void FileNameGroup::FillOptions(SortOptions& options) const {
  options.Rename.reset();
  if (!CheckBox2->isChecked()) return;
  NameRow row{};
  for (int position = 0; position < kRowSize; ++position) {
    row.at(position) = row_.at(position)->currentIndex();
  }
  options.Rename = NamePatternOf(row, Edit3->text());
}

bool FileNameGroup::Edit3KeyPress(const QKeyEvent& event) const {
  const QString typed = event.text();
  return std::any_of(typed.begin(), typed.end(), IsRefused);
}

bool FileNameGroup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit3 && event->type() == QEvent::KeyPress) {
    return Edit3KeyPress(static_cast<const QKeyEvent&>(*event));
  }
  return QGroupBox::eventFilter(watched, event);
}

void FileNameGroup::ComboBox13Select(int index) {
  if (index <= 0) {
    EmptyAll();
    return;
  }
  const NamePreset& preset = kNamePresetRows.at(index - 1);
  for (int position = 0; position < kRowSize; ++position) {
    row_.at(position)->setCurrentIndex(preset.row.at(position));
  }
  ShowStructure(Edit1, ComboBox13->itemText(index));
}

void FileNameGroup::ComboBox14Select(int index) { RowSelect(0, index); }
void FileNameGroup::ComboBox15Select(int index) { RowSelect(1, index); }
void FileNameGroup::ComboBox16Select(int index) { RowSelect(2, index); }
void FileNameGroup::ComboBox17Select(int index) { RowSelect(3, index); }
void FileNameGroup::ComboBox18Select(int index) { RowSelect(4, index); }
void FileNameGroup::ComboBox19Select(int index) { RowSelect(5, index); }
void FileNameGroup::ComboBox20Select(int index) { RowSelect(6, index); }
void FileNameGroup::ComboBox21Select(int index) { RowSelect(7, index); }
void FileNameGroup::ComboBox22Select(int index) { RowSelect(8, index); }

void FileNameGroup::RowSelect(int position, int index) {
  if (index <= 0) {
    if (position == kLeading) {
      EmptyAll();
      return;
    }
    row_.at(position)->setCurrentIndex(-1);
  }
  ComboBox13->setCurrentIndex(-1);
  ShowStructure(Edit1, FilenamesStructurePreview());
}

void FileNameGroup::EmptyAll() {
  ComboBox13->setCurrentIndex(-1);
  for (QComboBox* box : row_) box->setCurrentIndex(-1);
  ShowStructure(Edit1, Placeholder());
}

}  // namespace kestrova
