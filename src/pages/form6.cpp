/*
 * Sets up the sorting dialog as a modal window that stays hidden until it is shown explicitly.
 */
#include "pages/form6.h"

#include "app/main_form.h"

namespace kestrova {

TForm6::TForm6(TMainForm& /*main*/, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form6"));
  setWindowTitle(QStringLiteral("Sorting photos..."));
  // With CustomizeWindowHint only the hints listed here apply, so the title bar gets no close
  // button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  hide();
}

}  // namespace kestrova
