/*
 * Hides before it shows, so the same page passed twice ends up visible.
 */
#include "pages/page_switch.h"

#include <QWidget>

namespace kestrova {

void SwitchPage(QWidget* from, QWidget* to) {
  from->hide();
  to->show();
}

}  // namespace kestrova
