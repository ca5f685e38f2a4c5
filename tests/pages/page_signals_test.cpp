// The pages on their own, without the main window: what each tells through its signals.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "job/sort_job.h"
#include "pages/destination_page.h"
#include "pages/picture_button.h"
#include "pages/source_folders_page.h"
#include "support/qt_printers.h"
#include "support/recording_dialogs.h"
#include "support/temp_home.h"

namespace kestrova {
namespace {

void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

TEST(PageSignals, AddedFolderTellsCountsScanEndAndTotalInOrder) {
  test::TempHome home;
  test::RecordingDialogs dialogs;
  const QString folder = home.Path() + "/card";
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const char* name : {"a.jpg", "b.jpeg"}) {
    QFile photo(folder + "/" + name);
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("xyz");
  }
  SortJob job;
  TForm1 page(job, nullptr);
  QStringList told;
  QEventLoop scan;  // stands in for the searching dialog's modal loop
  QObject::connect(&page, &TForm1::FoundCountChanged,
                   [&](int count) { told << QString("found %1").arg(count); });
  QObject::connect(&page, &TForm1::ScanStarted, [&] {
    told << "started";
    scan.exec();
  });
  QObject::connect(&page, &TForm1::ScanFinished, [&] {
    told << "finished";
    scan.quit();
  });
  QObject::connect(&page, &TForm1::TotalSizeChanged,
                   [&] { told << QString("total %1").arg(job.TotalPhotoBytes()); });
  dialogs.folders.push_back(folder);
  Click(page.AddFolderBtn);
  EXPECT_EQ(told, (QStringList{"found 0", "started", "found 1", "found 2", "finished", "total 6"}));
  EXPECT_EQ(job.SourceFolderPaths(), QStringList{folder});
}

// Start tells the main window to go on only with photos and a destination; copy or move
// is in the job by then.
TEST(PageSignals, StartAsksOnlyWithPhotosAndDestination) {
  const QString noPhotos =
      "information: No files to sort! Please select folders with \"jpeg\" files";
  const struct {
    bool photos;
    bool move;
    QString destination;
    QStringList told;
    QStringList shown;
  } cases[] = {
      {false, false, "/out", {"no photos"}, {noPhotos}},
      {true, false, "", {}, {"information: Please select folder for processed photos"}},
      {true, false, "/out", {"start copy"}, {}},
      {true, true, "/out", {"start move"}, {}},
  };
  for (const auto& c : cases) {
    test::RecordingDialogs dialogs;
    SortJob job;
    if (c.photos) job.AddFoundPhoto("/x/a.jpg", 1);
    TForm3 page(job, nullptr);
    page.destinationEdit->setText(c.destination);
    page.moveButton->setChecked(c.move);
    QStringList told;
    QObject::connect(&page, &TForm3::NoPhotosToSort, [&] { told << "no photos"; });
    QObject::connect(&page, &TForm3::StartAsked, [&] {
      told << (job.Transfer == Transfer::Copy ? "start copy" : "start move");
    });
    page.StartSorting();
    EXPECT_EQ(told, c.told) << c.destination.toStdString();
    EXPECT_EQ(dialogs.shown, c.shown) << c.destination.toStdString();
  }
}

TEST(PageSignals, ChosenDestinationIsToldAndCancelTestsTheSpaceAgain) {
  test::RecordingDialogs dialogs;
  SortJob job;
  job.DestinationFolder = "/before";
  job.AddFoundPhoto("/x/a.jpg", 10);
  TForm3 page(job, nullptr);
  QStringList chosen;
  QObject::connect(&page, &TForm3::DestinationChosen,
                   [&](const QString& folder) { chosen << folder; });

  // The button itself is wired by the main window; the handler is the page's.
  page.FolderToSaveBtn1Click();  // cancelled
  EXPECT_TRUE(chosen.isEmpty());
  EXPECT_EQ(job.DestinationFolder, "/before");
  EXPECT_FALSE(page.StartSortingBtn->isEnabled());

  dialogs.folders.push_back("/after");
  page.FolderToSaveBtn1Click();
  EXPECT_EQ(chosen, QStringList{"/after"});
  EXPECT_EQ(job.DestinationFolder, "/after");
  EXPECT_EQ(page.destinationEdit->text(), "/after");
}

}  // namespace
}  // namespace kestrova
