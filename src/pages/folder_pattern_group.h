#pragma once

#include <QGroupBox>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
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

  // The row's displayed items joined left to right, nothing added.
  QString FolderStructurePreview() const;
  // The pattern of the row and the month-in-words box, for a run.
  void FillOptions(SortOptions& options) const;

 private:
  // Run only when the user picks an item, never when code sets a box.
  void OnPresetChosen(int index);
  // Position 0 is part box 1, position 1 separator box 1, and so on.
  void OnRowBoxChosen(int position, int index);

  QComboBox* presetBox_ = nullptr;
  std::array<QComboBox*, 11> rowBoxes_{};  // part, separator, part, ..., part
  QLineEdit* previewField_ = nullptr;
  QCheckBox* monthInWordsBox_ = nullptr;
};

}  // namespace kestrova
