#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QUrl>

#include "app/settings_file.h"
#include "pages/counting_dialog.h"
#include "pages/destination_page.h"
#include "pages/options_page.h"
#include "pages/picture_button.h"
#include "pages/source_folders_page.h"
#include "support/file_tree.h"
#include "support/jpeg_fixture.h"
#include "support/qt_printers.h"
#include "support/recording_dialogs.h"
#include "support/temp_home.h"
#include "support/widgets.h"

namespace kestrova {
namespace {

TEST(MainWindow, StartUpStateOnFirstStart) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  MainWindow form(true);
  EXPECT_FALSE(form.Terminated());
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(form.windowTitle(), "Kestrova 3 - perfect order of your photos");
  EXPECT_EQ(form.size(), QSize(665, 550));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);

  const SortJob& job = form.Job();
  EXPECT_TRUE(job.SourceFolders().isEmpty());
  EXPECT_TRUE(job.Photos().isEmpty());
  EXPECT_EQ(job.TotalPhotoBytes(), 0U);
  EXPECT_EQ(job.DestinationFolder, home.PicturesFolder() + "/Sorted Photos");

  QFile settings(SettingsFilePath());
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  EXPECT_EQ(settings.readAll(), QByteArray(9, '\0'));

  EXPECT_FALSE(test::FindOnly<SourceFoldersPage>(form)->isHidden());
  EXPECT_TRUE(test::FindOnly<OptionsPage>(form)->isHidden());
  EXPECT_TRUE(test::FindOnly<DestinationPage>(form)->isHidden());
  const auto* searching = test::Find<CountingDialog>(form, "searchingDialog");
  const auto* sorting = test::Find<CountingDialog>(form, "sortingDialog");
  EXPECT_EQ(searching->windowTitle(), "Searching files...");
  EXPECT_EQ(sorting->windowTitle(), "Sorting photos...");
  EXPECT_FALSE(searching->isVisible());
  EXPECT_FALSE(sorting->isVisible());
}

TEST(MainWindow, StoredDestinationIsUsed) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  ASSERT_FALSE(CreateSettingsFileIfMissing());
  SortJob saved;
  saved.DestinationFolder = "/media/card/Sorted";
  ASSERT_FALSE(SavePath(saved));
  MainWindow form(true);
  EXPECT_EQ(form.Job().DestinationFolder, "/media/card/Sorted");
}

TEST(MainWindow, SecondInstanceIsRefused) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  MainWindow form(false);
  EXPECT_TRUE(form.Terminated());
  EXPECT_EQ(dialogs.shown, QStringList{"error: Application is already running"});
  EXPECT_TRUE(form.findChildren<SourceFoldersPage*>().isEmpty());
}

TEST(MainWindow, UnwritableSettingsIsToldAndDefaultUsed) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  QFile blocker(home.ConfigFolder() + "/Kestrova 3");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  MainWindow form(true);
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(dialogs.shown[0].startsWith("error: "));
  EXPECT_TRUE(dialogs.shown[0].contains("Settings.kvf"));
  EXPECT_EQ(form.Job().DestinationFolder, home.PicturesFolder() + "/Sorted Photos");
}

TEST(MainWindow, PagesSwitchByTheirButtons) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  MainWindow form(true);
  form.show();
  const QWidget* pages[] = {test::FindOnly<SourceFoldersPage>(form),
                            test::FindOnly<OptionsPage>(form),
                            test::FindOnly<DestinationPage>(form)};
  const auto visible = [&] {
    return QList<bool>{pages[0]->isVisible(), pages[1]->isVisible(), pages[2]->isVisible()};
  };
  const auto click = [&](int page, const char* button) {
    QTest::mouseClick(test::Find<PictureButton>(*pages[page], button), Qt::LeftButton);
  };
  click(0, "nextButton");
  EXPECT_EQ(visible(), (QList<bool>{false, true, false}));
  click(1, "backButton");
  EXPECT_EQ(visible(), (QList<bool>{true, false, false}));
  click(0, "nextButton");
  click(1, "nextButton");
  EXPECT_EQ(visible(), (QList<bool>{false, false, true}));
  click(2, "backButton");
  EXPECT_EQ(visible(), (QList<bool>{false, true, false}));
  click(1, "nextButton");
  click(2, "startButton");
  EXPECT_EQ(visible(), (QList<bool>{true, false, false}));
  EXPECT_EQ(dialogs.shown.last(),
            "information: No files to sort! Please select folders with \"jpeg\" files");
}

// As the desktop starts it for a camera card or a folder: paths and file:// URIs are
// listed and searched in turn, once each; what is no folder is told and not listed.
TEST(MainWindow, FoldersItIsStartedWithAreListedAndSearched) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  const QString card = home.Path() + "/card";
  const QString second = home.Path() + "/Camera Roll";
  QDir().mkpath(card + "/DCIM");
  QDir().mkpath(second);
  for (const QString& photo :
       {card + "/DCIM/IMG_1.JPG", card + "/DCIM/IMG_2.JPG", second + "/IMG_3.jpg"}) {
    test::WriteFile(photo, test::MakePhoto({.date_time_original = "2011:05:03 14:22:10"}));
  }
  test::WriteFile(home.Path() + "/notes.txt", "not a folder");
  MainWindow form(true);
  form.show();

  const StartFolders start = StartFoldersFrom(
      {card + "/", QUrl::fromLocalFile(second).toString(QUrl::FullyEncoded), home.Path() + "/gone",
       home.Path() + "/notes.txt", "sftp://host/photos", card});
  form.AddStartFolders(start);

  EXPECT_EQ(dialogs.shown,
            (QStringList{
                "error: The folder " + home.Path() + "/gone is not there, or is not a folder.",
                "error: The folder " + home.Path() + "/notes.txt is not there, or is not a folder.",
                "error: The folder sftp://host/photos is not there, or is not a folder."}));
  EXPECT_EQ(form.Job().SourceFolderPaths(), (QStringList{card, second}));
  EXPECT_EQ(form.Job().Photos().size(), 3);
  EXPECT_EQ(test::FindOnly<SourceFoldersPage>(form)->ListedPaths().mid(0, 3),
            (QStringList{card, second, ""}));
}

}  // namespace
}  // namespace kestrova
