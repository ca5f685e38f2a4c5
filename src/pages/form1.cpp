/*
 * Builds the first wizard page with its single button, whose click goes through the main form to
 * show the next page in place of this one.
 */
#include "pages/form1.h"

#include "app/main_form.h"
#include "pages/form2.h"
#include "pages/page_switch.h"
#include "pages/picture_button.h"

namespace kestrova {

TForm1::TForm1(TMainForm& main, QWidget* parent) : QWidget(parent), main_(main) {
  setObjectName(QStringLiteral("Form11"));
  NextStepBtn1 = new PictureButton(QStringLiteral("NextStepBtn1"), QStringLiteral("Next step"),
                                   QRect(483, 503, 179, 41), this);
  connect(NextStepBtn1, &QPushButton::clicked, this, &TForm1::NextStepBtn1Click);
}

// Form21 is read from the main form at the click, so the order in which the pages are built does
// not matter here.
void TForm1::NextStepBtn1Click() { SwitchPage(this, main_.Form21); }

}  // namespace kestrova
