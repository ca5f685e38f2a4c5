#include "app/desktop_shortcut.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/qt_printers.h"
#include "support/temp_home.h"

namespace kestrova {
namespace {

QString Link(const test::TempHome& home) { return home.DesktopFolder() + "/Sorted Photos"; }

TEST(DesktopShortcut, LinksToTheDestinationWhateverItsName) {
  test::TempHome home;
  QDir().mkpath(home.DesktopFolder());
  EXPECT_TRUE(CreateShortcut(home.Path() + "/Bilder/Ordered"));
  EXPECT_EQ(QFileInfo(Link(home)).symLinkTarget(), home.Path() + "/Bilder/Ordered");
}

TEST(DesktopShortcut, ReplacesAnEarlierLink) {
  test::TempHome home;
  QDir().mkpath(home.DesktopFolder());
  ASSERT_TRUE(CreateShortcut(home.Path() + "/first"));
  EXPECT_TRUE(CreateShortcut(home.Path() + "/second"));
  EXPECT_EQ(QFileInfo(Link(home)).symLinkTarget(), home.Path() + "/second");
  EXPECT_EQ(QDir(home.DesktopFolder())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
            QStringList{"Sorted Photos"});
}

TEST(DesktopShortcut, LeavesAnOrdinaryItemOfThatNameAlone) {
  test::TempHome home;
  QDir().mkpath(Link(home));
  QFile keep(Link(home) + "/mine.txt");
  ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
  keep.close();
  EXPECT_FALSE(CreateShortcut(home.Path() + "/dest"));
  EXPECT_TRUE(QFileInfo(Link(home)).isDir());
  EXPECT_FALSE(QFileInfo(Link(home)).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(Link(home) + "/mine.txt"));
}

TEST(DesktopShortcut, NoDesktopFolderMakesNothing) {
  test::TempHome home;
  EXPECT_FALSE(CreateShortcut(home.Path() + "/dest"));
  EXPECT_FALSE(QFileInfo::exists(home.DesktopFolder()));
}

}  // namespace
}  // namespace kestrova
