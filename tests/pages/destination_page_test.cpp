#include "pages/destination_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

#include "app/main_form.h"
#include "app/space_checker.h"
#include "job/sort_job.h"
#include "pages/options_page.h"
#include "pages/page_decor.h"
#include "pages/picture_button.h"
#include "pages/source_folders_page.h"
#include "support/file_tree.h"
#include "support/qt_printers.h"
#include "support/recording_dialogs.h"
#include "support/temp_home.h"

namespace kestrova {
namespace {

class DestinationPage : public testing::Test {
 protected:
  void SetUp() override {
    form.show();
    page = form.Form31;
    form.Form11->hide();
    page->show();
  }
  void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void Enter(const QString& destination) {
    form.Job().DestinationFolder = destination;
    page->destinationEdit->setText(destination);
    if (!destination.isEmpty()) page->ShowFreeSpace(SpaceChecker(form.Job(), destination));
    page->FreeSpaceTest();
  }
  // A photo of `bytes` listed as page 1 lists it, in a folder that need not exist.
  void ListPhotoAt(const QString& path, double bytes) {
    form.Job().AddFoundPhoto(path, static_cast<uint64_t>(bytes));
  }
  void ListPhoto(double bytes) {
    ListPhotoAt(QString("/x/%1.jpg").arg(form.Job().Photos().size()), bytes);
  }
  // <home>/Card holds five photos of 1000 bytes and Card/day five more; each of `folders`
  // is listed as page 1's scan lists it. Returns the bytes of the photos, each once.
  double ListCard(const QStringList& folders) {
    const auto photo = [&](int i) {
      return home.Path() + QString(i < 5 ? "/Card/%1.jpg" : "/Card/day/%1.jpg").arg(i);
    };
    QDir().mkpath(home.Path() + "/Card/day");
    for (int i = 0; i < 10; ++i) test::WriteFile(photo(i).toStdString(), std::string(1000, 'x'));
    for (const QString& folder : folders) {
      form.Job().AddSourceFolder(home.Path() + "/" + folder);
      for (int i = folder == "Card" ? 0 : 5; i < 10; ++i) ListPhotoAt(photo(i), 1000);
    }
    return 10 * 1000;
  }
  bool Refused() const {
    return !page->StartSortingBtn->isEnabled() && page->Label6->isVisible() &&
           page->Label6->text() == "Not enough free space on disk";
  }

  test::TempHome home;
  test::RecordingDialogs dialogs;
  TMainForm form{true};
  TForm3* page = nullptr;
};

TEST_F(DestinationPage, StartsWithCopySelectedAndNoWarning) {
  EXPECT_TRUE(page->copyButton->isChecked());
  EXPECT_FALSE(page->moveButton->isChecked());
  EXPECT_FALSE(page->CheckBox1->isChecked());
  EXPECT_TRUE(page->Label6->isHidden());
  EXPECT_EQ(page->Label5->text(), "0 MB");
  EXPECT_EQ(page->Label3->text(), "");
  EXPECT_FALSE(page->destinationEdit->isEnabled());
}

TEST_F(DestinationPage, TotalEqualToFreeSpaceEnablesStart) {
  Enter(home.Path());
  ListPhoto(form.Job().FreeSpaceBytes);
  page->FreeSpaceTest();
  EXPECT_TRUE(page->StartSortingBtn->isEnabled());
  EXPECT_TRUE(page->Label6->isHidden());
  ListPhoto(1);
  page->FreeSpaceTest();
  EXPECT_FALSE(page->StartSortingBtn->isEnabled());
  EXPECT_FALSE(page->Label6->isHidden());
  EXPECT_EQ(page->Label6->text(), "Not enough free space on disk");
}

TEST_F(DestinationPage, UnmeasurableDestinationDisablesStartEvenWithoutPhotos) {
  Enter("relative/folder");
  EXPECT_EQ(form.Job().FreeSpaceBytes, -1);
  EXPECT_FALSE(page->StartSortingBtn->isEnabled());
  EXPECT_FALSE(page->Label6->isHidden());
}

TEST_F(DestinationPage, ClearHidesWarningWithoutEnablingStart) {
  Enter("relative/folder");
  Click(page->ClearBtn);
  EXPECT_EQ(form.Job().DestinationFolder, "");
  EXPECT_EQ(page->destinationEdit->text(), "");
  EXPECT_EQ(page->Label3->text(), "");
  EXPECT_TRUE(page->Label6->isHidden());
  EXPECT_FALSE(page->StartSortingBtn->isEnabled());
}

TEST_F(DestinationPage, ChosenFolderIsShownMeasuredAndTested) {
  Enter("relative/folder");
  const QString chosen = home.Path() + "/out";
  QDir().mkpath(chosen);
  dialogs.folders.push_back(chosen);
  Click(page->FolderToSaveBtn1);
  EXPECT_EQ(dialogs.browserOfferedNewFolder, QList<bool>{true});
  EXPECT_EQ(form.Job().DestinationFolder, chosen);
  EXPECT_EQ(page->destinationEdit->text(), chosen);
  EXPECT_TRUE(page->Label3->text().endsWith(" MB"));
  EXPECT_TRUE(page->StartSortingBtn->isEnabled());
}

TEST_F(DestinationPage, CancelledBrowserKeepsDestinationAndTestsAgain) {
  Enter(home.Path());
  const QString freeText = page->Label3->text();
  ListPhoto(form.Job().FreeSpaceBytes + 1);
  Click(page->FolderToSaveBtn1);
  EXPECT_EQ(dialogs.browserStartFolders, QStringList{home.Path()});
  EXPECT_EQ(form.Job().DestinationFolder, home.Path());
  EXPECT_EQ(page->Label3->text(), freeText);
  EXPECT_FALSE(page->StartSortingBtn->isEnabled());
}

// The free space stands at one byte short of the photos: a nearly full disk.
TEST_F(DestinationPage, AMoveWithinTheDiskNeedsNoSpaceACopyDoes) {
  const double photos = ListCard({"Card"});
  Enter(home.Path() + "/Sorted");
  form.Job().FreeSpaceBytes = photos - 1;
  Click(page->moveButton);
  EXPECT_TRUE(page->StartSortingBtn->isEnabled());
  EXPECT_TRUE(page->Label6->isHidden());
  Click(page->copyButton);
  EXPECT_TRUE(Refused());
  Click(page->moveButton);
  EXPECT_TRUE(page->StartSortingBtn->isEnabled());
  EXPECT_TRUE(page->Label6->isHidden());
}

TEST_F(DestinationPage, AFolderAndItsSubfolderCountTheirPhotosOnce) {
  for (const QStringList& folders : {QStringList{"Card", "Card/day"}, {"Card/day", "Card"}}) {
    SCOPED_TRACE(folders.join(", ").toStdString());
    form.Job().ClearAfterRun();
    const double photos = ListCard(folders);
    Enter(home.Path() + "/Sorted");
    form.Job().FreeSpaceBytes = photos;
    page->FreeSpaceTest();
    EXPECT_TRUE(page->StartSortingBtn->isEnabled());
    EXPECT_TRUE(page->Label6->isHidden());
    form.Job().FreeSpaceBytes = photos - 1;
    page->FreeSpaceTest();
    EXPECT_TRUE(Refused());
  }
}

TEST_F(DestinationPage, StartWithoutPhotosTellsAndReturnsToPageOne) {
  Enter(home.Path());
  Click(page->StartSortingBtn);
  EXPECT_EQ(dialogs.shown, QStringList{"information: No files to sort! Please select folders "
                                       "with \"jpeg\" files"});
  EXPECT_TRUE(page->isHidden());
  EXPECT_FALSE(form.Form11->isHidden());
}

TEST_F(DestinationPage, StartWithoutDestinationTellsAndStays) {
  form.Job().AddFoundPhoto("/x/a.jpg", 1);
  Enter(home.Path());
  Click(page->ClearBtn);
  Click(page->StartSortingBtn);
  EXPECT_EQ(dialogs.shown, QStringList{"information: Please select folder for processed photos"});
  EXPECT_FALSE(page->isHidden());
}

TEST_F(DestinationPage, UnwritableSettingsStopsTheStart) {
  form.Job().AddFoundPhoto("/x/a.jpg", 1);
  Enter(home.Path());
  QFile::remove(home.ConfigFolder() + "/Kestrova 3/Settings.kvf");
  page->moveButton->setChecked(true);
  Click(page->StartSortingBtn);
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(dialogs.shown[0].startsWith("error: Cannot open file"));
  EXPECT_EQ(form.Job().Transfer, Transfer::Move);
  EXPECT_TRUE(page->StartSortingBtn->isEnabled());
  EXPECT_TRUE(page->BackBtn2->isEnabled());
}

TEST_F(DestinationPage, HelpIconOpensHelp) {
  QTest::mouseClick(page->Image5, Qt::LeftButton);
  EXPECT_EQ(dialogs.shown, QStringList{"help"});
}

}  // namespace
}  // namespace kestrova
