#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "engine/naming/sort_options.h"
#include "pages/options_page_fixture.h"
#include "platform/folder_separator.h"

namespace kestrova::test {
namespace {

using Row = std::vector<int>;
constexpr int kNone = -1;

// Texts are written with "/" and read with the platform's folder separator.
QString Sep(const char* text) {
  return QString::fromLatin1(text).replace(QLatin1Char('/'), QChar(kFolderSeparator));
}

const QString kPlaceholder = QString(59, ' ') + "Folder structure preview";

using FolderTest = Form2Test;

TEST_F(FolderTest, NewPageShowsYearMonthDayWithATrailingSeparator) {
  EXPECT_EQ(folders.title(), " Sorting options (folder structure) ");
  EXPECT_EQ(Box(1)->currentIndex(), 4);
  EXPECT_EQ(Box(1)->currentText(), Sep("Year/Month/Day/"));
  EXPECT_EQ(Indexes(2, 12), (Row{1, 1, 2, 1, 3, 1, kNone, kNone, kNone, kNone, kNone}));
  EXPECT_EQ(folders.Edit4->text(), Sep("Year/Month/Day/"));
  EXPECT_FALSE(folders.CheckBox1->isChecked());
  EXPECT_EQ(folders.CheckBox1->text(), "Write month in words");
  EXPECT_EQ(folders.findChild<QLabel*>("Label5")->text(), "Presets:");
  EXPECT_EQ(folders.findChild<QLabel*>("Label6")->text(), "Choose your own folder structure:");

  EXPECT_FALSE(folders.Edit4->isEnabled());
  EXPECT_TRUE(folders.Edit4->isReadOnly());
  for (int number = 1; number <= 12; ++number) {
    SCOPED_TRACE(number);
    EXPECT_FALSE(Box(number)->isEditable());
    EXPECT_FALSE(Box(number)->accessibleName().isEmpty());
    EXPECT_TRUE(Box(number)->itemText(0).isEmpty());
  }
  const QStringList parts{"", "Year", "Month", "Day", "Season"};
  const QStringList separators{"", Sep("/"), "-", "_"};
  for (int number = 2; number <= 12; ++number) {
    SCOPED_TRACE(number);
    const bool separator = number % 2 == 1;
    const QStringList& expected = separator ? separators : parts;
    QStringList items;
    for (int item = 0; item < Box(number)->count(); ++item) items << Box(number)->itemText(item);
    EXPECT_EQ(items, expected);
    EXPECT_EQ(Box(number)->width(), separator ? 32 : 67);
  }
}

struct FolderPreset {
  int item;
  const char* text;
  Row row;
};

const std::vector<FolderPreset> kFolderPresets{
    {1, "Year/Year-Month/Year-Month-Day/", {1, 1, 1, 2, 2, 1, 1, 2, 2, 2, 3}},
    {2, "Year-Month/Year-Month-Day/", {1, 2, 2, 1, 1, 2, 2, 2, 3, kNone, kNone}},
    {3, "Year/Year-Month/", {1, 1, 1, 2, 2, kNone, kNone, kNone, kNone, kNone, kNone}},
    {4, "Year/Month/Day/", {1, 1, 2, 1, 3, kNone, kNone, kNone, kNone, kNone, kNone}},
    {5, "Year/Month/", {1, 1, 2, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {6, "Month/Day/", {2, 1, 3, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {7, "Year-Month-Day/", {1, 2, 2, 2, 3, kNone, kNone, kNone, kNone, kNone, kNone}},
    {8, "Year-Month/", {1, 2, 2, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {9, "Month-Day/", {2, 2, 3, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {10, "Year/", {1, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {11, "Month/", {2, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {12, "Day/", {3, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
};

TEST_F(FolderTest, EachPresetSetsTheRowAndShowsItsOwnText) {
  ASSERT_EQ(Box(1)->count(), 13);
  for (const FolderPreset& preset : kFolderPresets) {
    SCOPED_TRACE(preset.text);
    // From the fullest row, so that every box a preset leaves empty must be emptied.
    Pick(1, 1);
    Pick(1, preset.item);
    EXPECT_EQ(Box(1)->itemText(preset.item), Sep(preset.text));
    EXPECT_EQ(Box(1)->currentIndex(), preset.item);
    EXPECT_EQ(Indexes(2, 12), preset.row);
    EXPECT_EQ(folders.Edit4->text(), Sep(preset.text));
  }
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(FolderTest, AcceptedChoiceInTheRowDropsThePresetAndShowsTheRow) {
  Pick(1, 4);
  EXPECT_EQ(Box(7)->currentIndex(), kNone);
  Pick(7, 2);
  EXPECT_EQ(Box(1)->currentIndex(), kNone);
  EXPECT_EQ(folders.Edit4->text(), Sep("Year/Month/Day-"));

  Pick(1, 4);
  Pick(2, 4);
  EXPECT_EQ(Box(1)->currentIndex(), kNone);
  EXPECT_EQ(folders.Edit4->text(), Sep("Season/Month/Day"));

  // Re-picking the shown item runs the handler again: the preset gives way to the row.
  Pick(1, 4);
  Pick(4, 2);
  EXPECT_EQ(Box(1)->currentIndex(), kNone);
  EXPECT_EQ(folders.Edit4->text(), Sep("Year/Month/Day"));
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(FolderTest, RowBuiltBoxByBoxFromAnEmptyRow) {
  Pick(2, 0);
  const std::vector<std::pair<int, int>> picks{{2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}};
  for (const auto& [number, item] : picks) Pick(number, item);
  EXPECT_EQ(folders.Edit4->text(), "Month-Day_Season");
  EXPECT_EQ(Indexes(2, 12), (Row{2, 2, 3, 3, 4, kNone, kNone, kNone, kNone, kNone, kNone}));
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(FolderTest, EveryRowBoxRefusesAChoiceWhoseLeftNeighbourIsEmpty) {
  Pick(2, 0);
  for (int number = 3; number <= 12; ++number) {
    SCOPED_TRACE(number);
    dialogs.shown.clear();
    Pick(number, 1);
    const bool separator = number % 2 == 1;
    EXPECT_EQ(dialogs.shown, QStringList{separator ? "plain: Choose previous folder"
                                                   : "plain: Choose previous separator"});
    EXPECT_EQ(Indexes(2, 12), Row(11, kNone));
    EXPECT_EQ(Box(1)->currentIndex(), kNone);
    EXPECT_EQ(folders.Edit4->text(), kPlaceholder);
  }
}

TEST_F(FolderTest, RefusalKeepsThePresetAndTheField) {
  Pick(1, 4);
  Pick(8, 2);
  EXPECT_EQ(dialogs.shown, QStringList{"plain: Choose previous separator"});
  EXPECT_EQ(Box(1)->currentIndex(), 4);
  EXPECT_EQ(Indexes(2, 12), kFolderPresets[3].row);
  EXPECT_EQ(folders.Edit4->text(), Sep("Year/Month/Day/"));

  // With separator box 1 emptied, a second part has nothing to follow.
  dialogs.shown.clear();
  Pick(3, 0);
  Pick(4, 2);
  EXPECT_EQ(dialogs.shown, QStringList{"plain: Choose previous separator"});
  EXPECT_EQ(folders.Edit4->text(), "Year");
  EXPECT_EQ(Box(4)->currentIndex(), kNone);

  dialogs.shown.clear();
  Pick(3, 1);
  Pick(5, 2);
  EXPECT_EQ(dialogs.shown, QStringList{"plain: Choose previous folder"});
  EXPECT_EQ(folders.Edit4->text(), Sep("Year/"));
}

TEST_F(FolderTest, EmptyItemEmptiesTheBoxAndEverythingRightOfIt) {
  // The field after the empty item in ComboBox<n>, from the row of preset 1.
  const std::vector<std::pair<int, QString>> cases{
      {2, kPlaceholder},
      {3, "Year"},
      {4, Sep("Year/")},
      {5, Sep("Year/Year")},
      {6, Sep("Year/Year-")},
      {7, Sep("Year/Year-Month")},
      {8, Sep("Year/Year-Month/")},
      {9, Sep("Year/Year-Month/Year")},
      {10, Sep("Year/Year-Month/Year-")},
      {11, Sep("Year/Year-Month/Year-Month")},
      {12, Sep("Year/Year-Month/Year-Month-")},
  };
  for (const auto& [number, field] : cases) {
    SCOPED_TRACE(number);
    Pick(1, 1);
    Pick(number, 0);
    Row expected = kFolderPresets[0].row;
    std::fill(expected.begin() + (number - 2), expected.end(), kNone);
    EXPECT_EQ(Indexes(2, 12), expected);
    EXPECT_EQ(Box(1)->currentIndex(), kNone);
    EXPECT_EQ(folders.Edit4->text(), field);
  }
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(kPlaceholder.size(), 83);
}

TEST_F(FolderTest, EmptyPresetEmptiesTheRowButStaysOnItsEmptyItem) {
  Pick(1, 0);
  EXPECT_EQ(Box(1)->currentIndex(), 0);
  EXPECT_EQ(Indexes(2, 12), Row(11, kNone));
  EXPECT_EQ(folders.Edit4->text(), kPlaceholder);

  // An emptied row previews as nothing, not as the placeholder.
  Pick(3, 0);
  EXPECT_EQ(folders.Edit4->text(), "");
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(FolderTest, MonthInWordsChangesNeitherRowNorField) {
  QTest::mouseClick(folders.CheckBox1, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(folders.CheckBox1->isChecked());
  EXPECT_EQ(Indexes(1, 12), (Row{4, 1, 1, 2, 1, 3, 1, kNone, kNone, kNone, kNone, kNone}));
  EXPECT_EQ(folders.Edit4->text(), Sep("Year/Month/Day/"));
}

}  // namespace
}  // namespace kestrova::test
