#pragma once

#include <QGroupBox>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

namespace kestrova {

struct SortOptions;

// Page 2's lower group: whether a run renames the photos and after which pattern, picked
// as a preset or box by box in a row of nine (leading separator, part, separator, ...,
// part, trailing separator). Unlike the folder row, any box may be empty.
class FileNameGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit FileNameGroup(QWidget* parent);

  QCheckBox* CheckBox2 = nullptr;  // "Rename images"
  QLabel* Label4 = nullptr;
  QLineEdit* Edit3 = nullptr;  // the custom text
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* ComboBox13 = nullptr;  // presets
  QLabel* Label3 = nullptr;
  QComboBox* ComboBox14 = nullptr;  // leading separator
  QComboBox* ComboBox15 = nullptr;  // name part box 1
  QComboBox* ComboBox16 = nullptr;  // inner separator box 1
  QComboBox* ComboBox17 = nullptr;
  QComboBox* ComboBox18 = nullptr;
  QComboBox* ComboBox19 = nullptr;
  QComboBox* ComboBox20 = nullptr;
  QComboBox* ComboBox21 = nullptr;  // name part box 4
  QComboBox* ComboBox22 = nullptr;  // trailing separator
  QLineEdit* Edit1 = nullptr;       // the name structure field

  // The row's displayed items joined left to right, "Space" written as one blank.
  QString FilenamesStructurePreview() const;
  // The name pattern of the row and the custom text when renaming is ticked, for a run.
  void FillOptions(SortOptions& options) const;

  // The key filter of the custom text: true when the typed character is cancelled.
  bool Edit3KeyPress(const QKeyEvent& event) const;

 public slots:
  // Run only when the user picks an item, never when code sets a box.
  void ComboBox13Select(int index);
  void ComboBox14Select(int index);
  void ComboBox15Select(int index);
  void ComboBox16Select(int index);
  void ComboBox17Select(int index);
  void ComboBox18Select(int index);
  void ComboBox19Select(int index);
  void ComboBox20Select(int index);
  void ComboBox21Select(int index);
  void ComboBox22Select(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The one rule behind every row handler; position 0 is the leading separator box.
  void RowSelect(int position, int index);
  void EmptyAll();

  std::array<QComboBox*, 9> row_{};
};

}  // namespace kestrova
