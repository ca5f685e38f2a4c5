#include "app/main_form.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "app/settings_file.h"
#include "pages/destination_page.h"
#include "pages/options_page.h"
#include "pages/picture_button.h"
#include "pages/searching_dialog.h"
#include "pages/sorting_dialog.h"
#include "pages/source_folders_page.h"
#include "support/qt_printers.h"
#include "support/recording_dialogs.h"
#include "support/temp_home.h"

namespace kestrova {
namespace {

TEST(MainForm, StartUpStateOnFirstStart) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  TMainForm form(true);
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

  EXPECT_FALSE(form.Form11->isHidden());
  EXPECT_TRUE(form.Form21->isHidden());
  EXPECT_TRUE(form.Form31->isHidden());
  EXPECT_EQ(form.Form5->windowTitle(), "Searching files...");
  EXPECT_EQ(form.Form6->windowTitle(), "Sorting photos...");
  EXPECT_FALSE(form.Form5->isVisible());
  EXPECT_FALSE(form.Form6->isVisible());
}

TEST(MainForm, StoredDestinationIsUsed) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  ASSERT_FALSE(CreateSettingsFileIfMissing());
  SortJob saved;
  saved.DestinationFolder = "/media/card/Sorted";
  ASSERT_FALSE(SavePath(saved));
  TMainForm form(true);
  EXPECT_EQ(form.Job().DestinationFolder, "/media/card/Sorted");
}

TEST(MainForm, SecondInstanceIsRefused) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  TMainForm form(false);
  EXPECT_TRUE(form.Terminated());
  EXPECT_EQ(dialogs.shown, QStringList{"error: Application is already running"});
  EXPECT_EQ(form.Form11, nullptr);
}

TEST(MainForm, UnwritableSettingsIsToldAndDefaultUsed) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  QFile blocker(home.ConfigFolder() + "/Kestrova 3");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TMainForm form(true);
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(dialogs.shown[0].startsWith("error: "));
  EXPECT_TRUE(dialogs.shown[0].contains("Settings.kvf"));
  EXPECT_EQ(form.Job().DestinationFolder, home.PicturesFolder() + "/Sorted Photos");
}

TEST(MainForm, PagesSwitchByTheirButtons) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  TMainForm form(true);
  form.show();
  const auto visible = [&] {
    return QList<bool>{form.Form11->isVisible(), form.Form21->isVisible(),
                       form.Form31->isVisible()};
  };
  QTest::mouseClick(form.Form11->NextStepBtn1, Qt::LeftButton);
  EXPECT_EQ(visible(), (QList<bool>{false, true, false}));
  QTest::mouseClick(form.Form21->BackBtn1, Qt::LeftButton);
  EXPECT_EQ(visible(), (QList<bool>{true, false, false}));
  QTest::mouseClick(form.Form11->NextStepBtn1, Qt::LeftButton);
  QTest::mouseClick(form.Form21->NexSteptBtn2, Qt::LeftButton);
  EXPECT_EQ(visible(), (QList<bool>{false, false, true}));
  QTest::mouseClick(form.Form31->BackBtn2, Qt::LeftButton);
  EXPECT_EQ(visible(), (QList<bool>{false, true, false}));
  QTest::mouseClick(form.Form21->NexSteptBtn2, Qt::LeftButton);
  QTest::mouseClick(form.Form31->StartSortingBtn, Qt::LeftButton);
  EXPECT_EQ(visible(), (QList<bool>{true, false, false}));
  EXPECT_EQ(dialogs.shown.last(),
            "information: No files to sort! Please select folders with \"jpeg\" files");
}

}  // namespace
}  // namespace kestrova
