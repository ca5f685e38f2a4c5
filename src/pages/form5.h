#pragma once

#include <QDialog>

namespace kestrova {

class TMainForm;

// The "Searching files..." dialog, created hidden at start-up and shown modally.
class TForm5 : public QDialog {
  Q_OBJECT
 public:
  TForm5(TMainForm& main, QWidget* parent);
};

}  // namespace kestrova
