/*
 * Builds the last wizard page with its back and start buttons, and turns away a start that has
 * nothing to sort. The job is owned by the main form and shared through it, so this page looks at
 * the photo list as it stands when start is clicked.
 */
#include "pages/form3.h"

#include "app/main_form.h"
#include "pages/form1.h"
#include "pages/form2.h"
#include "pages/page_switch.h"
#include "pages/picture_button.h"
#include "platform/dialogs.h"

namespace kestrova {

TForm3::TForm3(TMainForm& main, QWidget* parent) : QWidget(parent), main_(main) {
  setObjectName(QStringLiteral("Form31"));
  BackBtn2 = new PictureButton(QStringLiteral("BackBtn2"), QStringLiteral("Back"),
                               QRect(325, 503, 120, 41), this);
  StartSortingBtn = new PictureButton(QStringLiteral("StartSortingBtn"),
                                      QStringLiteral("Start sorting"), QRect(451, 503, 206, 41),
                                      this);
  connect(BackBtn2, &QPushButton::clicked, this, &TForm3::BackBtn2Click);
  connect(StartSortingBtn, &QPushButton::clicked, this, &TForm3::StartSortingBtnClick);
}

void TForm3::BackBtn2Click() { SwitchPage(this, main_.Form21); }

void TForm3::StartSortingBtnClick() { StartSorting(); }

void TForm3::FolderToSaveBtn1Click() {}

void TForm3::StartSorting() {
  // An empty list is the case that sends the user back: the message gives the reason, then page 1
  // comes up, where folders can be added.
  if (main_.Job().PhotoNames.isEmpty()) {
    TheDialogs().ShowInformation(
        QStringLiteral("No files to sort! Please select folders with \"jpeg\" files"));
    SwitchPage(this, main_.Form11);
  }
}

}  // namespace kestrova
