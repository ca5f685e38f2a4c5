/*
 * Builds the middle wizard page, whose two buttons lead one step back or forward. Both handlers
 * take the target page from the main form at the moment of the click, so the page itself keeps no
 * pointer to its neighbours.
 */
#include "pages/form2.h"

#include "app/main_form.h"
#include "pages/form1.h"
#include "pages/form3.h"
#include "pages/page_switch.h"
#include "pages/picture_button.h"

namespace kestrova {

TForm2::TForm2(TMainForm& main, QWidget* parent) : QWidget(parent), main_(main) {
  setObjectName(QStringLiteral("Form21"));
  // Back ends at x = 357 + 120 = 477 and the next button starts at 483, which leaves a gap of 6
  // pixels.
  BackBtn1 = new PictureButton(QStringLiteral("BackBtn1"), QStringLiteral("Back"),
                               QRect(357, 503, 120, 41), this);
  NexSteptBtn2 = new PictureButton(QStringLiteral("NexSteptBtn2"), QStringLiteral("Next step"),
                                   QRect(483, 503, 179, 41), this);
  connect(BackBtn1, &QPushButton::clicked, this, &TForm2::BackBtn1Click);
  connect(NexSteptBtn2, &QPushButton::clicked, this, &TForm2::NexSteptBtn2Click);
}

void TForm2::BackBtn1Click() { SwitchPage(this, main_.Form11); }

void TForm2::NexSteptBtn2Click() { SwitchPage(this, main_.Form31); }

}  // namespace kestrova
