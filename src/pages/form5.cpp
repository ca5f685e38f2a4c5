/*
 * Sets up the search dialog as a modal window that starts hidden, so building it shows nothing.
 */
#include "pages/form5.h"

#include "app/main_form.h"

namespace kestrova {

TForm5::TForm5(TMainForm& /*main*/, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QStringLiteral("Searching files..."));
  // CustomizeWindowHint drops the default title bar buttons, and WindowTitleHint brings back the
  // title alone.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  hide();
}

}  // namespace kestrova
