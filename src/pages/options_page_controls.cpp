/*
 * Creates the plain controls of the option groups with their names set, each owned by the parent
 * passed in, so callers need not delete them.
 */
#include "pages/options_page_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kestrova {

QComboBox* NewDropDown(const QString& objectName, const QString& accessibleName,
                       const QStringList& items, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(objectName);
  box->setAccessibleName(accessibleName);
  box->setEditable(false);
  box->addItems(items);
  // Adding items to an empty QComboBox selects the first one, so the selection must be cleared
  // after addItems, not before.
  box->setCurrentIndex(-1);
  return box;
}

QLabel* NewLabel(const QString& objectName, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(objectName);
  return label;
}

QLineEdit* NewStructureField(const QString& objectName, const QString& accessibleName,
                             QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(objectName);
  field->setAccessibleName(accessibleName);
  field->setReadOnly(true);
  // Read-only alone would still let the user focus the field and select its text; disabling it
  // prevents both.
  field->setEnabled(false);
  return field;
}

void ShowStructure(QLineEdit* field, const QString& text) {
  field->setText(text);
  // setText leaves the cursor at the end, which would scroll a long pattern so that its beginning
  // is out of sight.
  field->setCursorPosition(0);
}

}  // namespace kestrova
