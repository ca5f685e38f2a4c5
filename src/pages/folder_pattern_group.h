#pragma once

#include <QGroupBox>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kestrova {

struct SortOptions;

// Page 2's upper group: the folder structure a run builds below the destination, picked
// as a preset or part by part in a row of eleven boxes (part, separator, part, ...).
// The boxes with a selection always form one unbroken run from part box 1.
class FolderStructureGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit FolderStructureGroup(QWidget* parent);

  QLabel* Label5 = nullptr;
  QComboBox* ComboBox1 = nullptr;  // presets
  QLabel* Label6 = nullptr;
  QComboBox* ComboBox2 = nullptr;  // part box 1
  QComboBox* ComboBox3 = nullptr;  // separator box 1
  QComboBox* ComboBox4 = nullptr;
  QComboBox* ComboBox5 = nullptr;
  QComboBox* ComboBox6 = nullptr;
  QComboBox* ComboBox7 = nullptr;
  QComboBox* ComboBox8 = nullptr;
  QComboBox* ComboBox9 = nullptr;
  QComboBox* ComboBox10 = nullptr;
  QComboBox* ComboBox11 = nullptr;
  QComboBox* ComboBox12 = nullptr;  // part box 6
  QLineEdit* Edit4 = nullptr;       // the structure field
  QCheckBox* CheckBox1 = nullptr;   // "Write month in words"

  // The row's displayed items joined left to right, nothing added.
  QString FolderStructurePreview() const;
  // The pattern of the row and the month-in-words box, for a run.
  void FillOptions(SortOptions& options) const;

 public slots:
  // Run only when the user picks an item, never when code sets a box.
  void ComboBox1Select(int index);
  void ComboBox2Select(int index);
  void ComboBox3Select(int index);
  void ComboBox4Select(int index);
  void ComboBox5Select(int index);
  void ComboBox6Select(int index);
  void ComboBox7Select(int index);
  void ComboBox8Select(int index);
  void ComboBox9Select(int index);
  void ComboBox10Select(int index);
  void ComboBox11Select(int index);
  void ComboBox12Select(int index);

 private:
  // The one rule behind every row handler; position 0 is part box 1.
  void RowSelect(int position, int index);

  std::array<QComboBox*, 11> row_{};
};

}  // namespace kestrova
