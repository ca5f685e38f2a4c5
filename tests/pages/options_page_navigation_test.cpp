#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "engine/naming/pattern_text.h"
#include "engine/naming/sort_options.h"
#include "engine/run/size_text.h"
#include "pages/destination_page.h"
#include "pages/look_fixture.h"
#include "pages/options_page_fixture.h"
#include "pages/page_decor.h"
#include "pages/picture_button.h"
#include "platform/free_space.h"

namespace kestrova::test {
namespace {

// Every visible control of both groups lies inside its group: nothing is cut off.
void ExpectGroupsHoldTheirControls(const TForm2& page) {
  for (const QGroupBox* group : page.findChildren<QGroupBox*>()) {
    SCOPED_TRACE(group->objectName().toStdString());
    EXPECT_TRUE(page.rect().contains(group->geometry()));
    for (const QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isVisible()) continue;
      SCOPED_TRACE(child->objectName().toStdString());
      EXPECT_TRUE(group->contentsRect().contains(child->geometry()));
    }
  }
}

class NavigationTest : public Form2Test {
 protected:
  void Next() const { QTest::mouseClick(page.NexSteptBtn2, Qt::LeftButton); }
  void BackFromPage3() const { QTest::mouseClick(page3.BackBtn2, Qt::LeftButton); }
  bool StartEnabled() const { return page3.StartSortingBtn->isEnabled(); }
  bool Warned() const { return page3.Label6->isVisible(); }
  // Lists just one photo of `bytes`, in a folder that need not exist: what a copy writes.
  void ListOnlyAPhotoOf(double bytes) {
    job.ClearAfterRun();
    job.AddFoundPhoto("/x/a.jpg", static_cast<uint64_t>(bytes));
  }

  SortJob& job = form.Job();
  TForm3& page3 = *form.Form31;
};

TEST_F(NavigationTest, GroupsFillThePageBetweenTitleAndButtonsAndHoldTheirRows) {
  EXPECT_EQ(page.Image1->text(), "Step 2. Sort and rename options");
  EXPECT_EQ(page.Image1->geometry(), QRect(8, 0, 444, 28));
  EXPECT_EQ(page.Image3->geometry(), QRect(637, 3, 24, 24));
  EXPECT_EQ(page.BackBtn1->size(), QSize(120, 41));
  EXPECT_EQ(page.NexSteptBtn2->size(), QSize(179, 41));
  const QRect upper = folders.geometry();
  const QRect lower = names.geometry();
  EXPECT_GE(upper.top(), page.Image1->geometry().bottom());
  EXPECT_LT(upper.bottom(), lower.top());
  EXPECT_LT(lower.bottom(), page.BackBtn1->geometry().top());
  ExpectGroupsHoldTheirControls(page);
}

class Form2Look : public test::WithProgramLook {};

TEST_F(Form2Look, GroupsHoldTheirControlsInTheProgramsLook) {
  TMainForm form(true);
  form.show();
  QTest::mouseClick(form.Form11->NextStepBtn1, Qt::LeftButton);
  ASSERT_EQ(form.Form21->findChildren<QGroupBox*>().size(), 2);
  ExpectGroupsHoldTheirControls(*form.Form21);
}

TEST_F(NavigationTest, NextShowsTheDestinationAndItsFreeSpace) {
  job.DestinationFolder = home.Path();
  Next();
  EXPECT_TRUE(page.isHidden());
  EXPECT_TRUE(page3.isVisible());
  EXPECT_EQ(page3.destinationEdit->text(), home.Path());
  EXPECT_GT(job.FreeSpaceBytes, 0);
  EXPECT_EQ(page3.Label3->text(), SizeText(job.FreeSpaceBytes));
  EXPECT_TRUE(StartEnabled());
  EXPECT_FALSE(Warned());
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(NavigationTest, TooLittleSpaceBlocksStartAndEachVisitMeasuresAgain) {
  job.DestinationFolder = home.Path();
  ListOnlyAPhotoOf(1e18);
  Next();
  EXPECT_FALSE(StartEnabled());
  EXPECT_TRUE(Warned());
  EXPECT_EQ(page3.Label6->text(), "Not enough free space on disk");

  BackFromPage3();
  ListOnlyAPhotoOf(0);
  job.FreeSpaceBytes = -1;  // a stale figure that the next visit must replace
  Next();
  EXPECT_GT(job.FreeSpaceBytes, 0);
  EXPECT_TRUE(StartEnabled());
  EXPECT_FALSE(Warned());
}

TEST_F(NavigationTest, TotalEqualToTheFreeSpaceEnablesStart) {
  job.DestinationFolder = home.Path();
  // Other programs may write to the disk meanwhile; only a visit that measured exactly
  // the figure set as the total shows the boundary.
  bool boundarySeen = false;
  for (int attempt = 0; attempt < 20 && !boundarySeen; ++attempt) {
    ListOnlyAPhotoOf(FreeBytesFor(home.Path()));
    Next();
    if (job.FreeSpaceBytes == static_cast<double>(job.TotalPhotoBytes())) {
      boundarySeen = true;
      EXPECT_TRUE(StartEnabled());
      EXPECT_FALSE(Warned());
    }
    BackFromPage3();
  }
  EXPECT_TRUE(boundarySeen);
}

TEST_F(NavigationTest, EmptiedDestinationMeasuresNothingAndTestsTheLastFigure) {
  job.DestinationFolder = home.Path();
  Next();
  QTest::mouseClick(page3.ClearBtn, Qt::LeftButton);
  BackFromPage3();
  job.FreeSpaceBytes = 42;  // stands for the last measurement
  ListOnlyAPhotoOf(42);
  Next();
  EXPECT_TRUE(page3.destinationEdit->text().isEmpty());
  EXPECT_TRUE(page3.Label3->text().isEmpty());
  EXPECT_EQ(job.FreeSpaceBytes, 42);
  EXPECT_TRUE(StartEnabled());

  BackFromPage3();
  ListOnlyAPhotoOf(43);
  Next();
  EXPECT_EQ(job.FreeSpaceBytes, 42);
  EXPECT_FALSE(StartEnabled());
  EXPECT_TRUE(Warned());
}

TEST_F(NavigationTest, FreshPageGivesTheDefaultOptions) {
  SortOptions options;
  options.Folders = {{FolderPart::Season}, true};
  options.Rename = NamePattern{{NamePart::Camera}, "stale"};
  page.FillOptions(options);
  EXPECT_EQ(options.Folders, SortOptions{}.Folders);
  EXPECT_EQ(options.Rename, std::nullopt);
}

TEST_F(NavigationTest, LeavingAndReturningKeepsEveryChoice) {
  Pick(1, 2);
  QTest::mouseClick(folders.CheckBox1, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(names.CheckBox2, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::keyClicks(names.Edit3, "Trip");
  Pick(13, 5);
  Pick(22, 2);
  SortOptions before;
  page.FillOptions(before);
  EXPECT_EQ(FolderPatternText(before.Folders), "Year-Month/Year-Month-Day");
  EXPECT_TRUE(before.Folders.MonthInWords);
  ASSERT_TRUE(before.Rename);
  EXPECT_EQ(NamePatternText(*before.Rename), "Text Date_Time_");
  EXPECT_EQ(before.Rename->CustomText, "Trip");
  const QString folderField = folders.Edit4->text();
  const QString nameField = names.Edit1->text();

  QTest::mouseClick(page.BackBtn1, Qt::LeftButton);
  EXPECT_TRUE(form.Form11->isVisible());
  QTest::mouseClick(form.Form11->NextStepBtn1, Qt::LeftButton);
  Next();
  BackFromPage3();

  SortOptions after;
  page.FillOptions(after);
  EXPECT_EQ(after.Folders, before.Folders);
  EXPECT_EQ(after.Rename, before.Rename);
  EXPECT_EQ(Box(1)->currentIndex(), 2);
  EXPECT_EQ(Box(13)->currentIndex(), -1);
  EXPECT_EQ(folders.Edit4->text(), folderField);
  EXPECT_EQ(names.Edit1->text(), nameField);
}

TEST_F(NavigationTest, HelpIconOpensTheHelpPage) {
  QTest::mouseClick(page.Image3, Qt::LeftButton);
  EXPECT_EQ(dialogs.shown, QStringList{"help"});
  EXPECT_TRUE(page.isVisible());
}

}  // namespace
}  // namespace kestrova::test
