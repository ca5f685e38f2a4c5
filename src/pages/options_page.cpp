#include "pages/options_page.h"

#include "pages/folder_pattern_group.h"
#include "pages/name_pattern_group.h"
#include "pages/page_decor.h"
#include "pages/picture_button.h"

namespace kestrova {

OptionsPage::OptionsPage(const SortJob& job, QWidget* parent)
    : QWidget(parent),
      folderGroup_(new FolderStructureGroup(job, this)),
      nameGroup_(new FileNameGroup(this)) {
  setObjectName(QStringLiteral("optionsPage"));
  new PageHeader(QStringLiteral("pageHeader"), tr("Step 2. Sort and rename options"),
                 QRect(8, 0, 444, 28), this);

  // The two groups share the space between the title and the buttons.
  folderGroup_->setGeometry(8, 34, 649, 222);
  nameGroup_->setGeometry(8, 262, 649, 235);

  auto* backButton =
      new PictureButton(QStringLiteral("backButton"), "Back", QRect(357, 503, 120, 41), this);
  auto* nextButton =
      new PictureButton(QStringLiteral("nextButton"), "Next step", QRect(483, 503, 179, 41), this);
  new HelpIcon(QStringLiteral("helpIcon"), QPoint(637, 3), this);
  connect(backButton, &QPushButton::clicked, this, &OptionsPage::BackAsked);
  connect(nextButton, &QPushButton::clicked, this, &OptionsPage::NextAsked);
}

void OptionsPage::FillOptions(SortOptions& options) const {
  folderGroup_->FillOptions(options);
  nameGroup_->FillOptions(options);
}

}  // namespace kestrova
