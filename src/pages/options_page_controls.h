#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace kestrova {

// The kinds of control both option groups of page 2 are made of.

// A drop-down list without typing, with no item chosen.
QComboBox* NewDropDown(const QString& objectName, const QString& accessibleName,
                       const QStringList& items, QWidget* parent);

QLabel* NewLabel(const QString& objectName, const QString& text, QWidget* parent);

// A structure field: shows a pattern, and the user can neither type in it nor focus it.
QLineEdit* NewStructureField(const QString& objectName, const QString& accessibleName,
                             QWidget* parent);

// Puts a text in a structure field, showing it from its start.
void ShowStructure(QLineEdit* field, const QString& text);

}  // namespace kestrova
