#pragma once

#include <QDialog>

namespace kestrova {

class TMainForm;

// The "Sorting photos..." dialog, created hidden at start-up and shown modally.
class TForm6 : public QDialog {
  Q_OBJECT
 public:
  TForm6(TMainForm& main, QWidget* parent);
};

}  // namespace kestrova
