#include "pages/options_page.h"

#include "pages/folder_pattern_group.h"
#include "pages/name_pattern_group.h"
#include "pages/page_decor.h"
#include "pages/picture_button.h"
#include "platform/dialogs.h"

namespace kestrova {

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form21"));
  Image1 = new PageHeader(QStringLiteral("Image1"), tr("Step 2. Sort and rename options"),
                          QRect(8, 0, 444, 28), this);

  // The two groups share the space between the title and the buttons.
  GroupBox1 = new FolderStructureGroup(this);
  GroupBox1->setGeometry(8, 34, 649, 222);
  GroupBox2 = new FileNameGroup(this);
  GroupBox2->setGeometry(8, 262, 649, 235);

  BackBtn1 = new PictureButton(QStringLiteral("BackBtn1"), "Back", QRect(357, 503, 120, 41), this);
  NexSteptBtn2 = new PictureButton(QStringLiteral("NexSteptBtn2"), "Next step",
                                   QRect(483, 503, 179, 41), this);
  Image3 = new HelpIcon(QStringLiteral("Image3"), QPoint(637, 3), this);
  connect(Image3, &HelpIcon::clicked, this, &TForm2::Image3Click);
  connect(BackBtn1, &QPushButton::clicked, this, &TForm2::BackBtn1Click);
  connect(NexSteptBtn2, &QPushButton::clicked, this, &TForm2::NexSteptBtn2Click);
}

void TForm2::FillOptions(SortOptions& options) const {
  GroupBox1->FillOptions(options);
  GroupBox2->FillOptions(options);
}

void TForm2::BackBtn1Click() { emit BackAsked(); }

void TForm2::NexSteptBtn2Click() { emit NextAsked(); }

void TForm2::Image3Click() { TheDialogs().OpenHelp(); }

}  // namespace kestrova
