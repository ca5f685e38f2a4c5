#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

#include "pages/options_page_fixture.h"

namespace kestrova::test {
namespace {

using Row = std::vector<int>;
constexpr int kNone = -1;

const QString kPlaceholder = QString(54, ' ') + "New filenames structure preview";

class NameTest : public Form2Test {
 protected:
  // Every row box given an item: ")", Camera, "_", Date, "(", Time, Space, Text, "-".
  void FillRow() const {
    const Row items{4, 5, 3, 3, 4, 4, 1, 2, 1};
    for (int position = 0; position < 9; ++position) Pick(14 + position, items[position]);
  }
};

TEST_F(NameTest, NewPageShowsNothingChosen) {
  EXPECT_EQ(names.title(), " Rename files ");
  EXPECT_EQ(Indexes(13, 22), Row(10, kNone));
  EXPECT_EQ(names.Edit1->text(), kPlaceholder);
  EXPECT_EQ(kPlaceholder.size(), 85);
  EXPECT_FALSE(names.Edit1->isEnabled());
  EXPECT_TRUE(names.Edit1->isReadOnly());
  EXPECT_FALSE(names.CheckBox2->isChecked());
  EXPECT_TRUE(names.Edit3->text().isEmpty());
  EXPECT_EQ(names.Edit3->width(), 201);
  EXPECT_EQ(names.CheckBox2->text(), "Rename images");
  const std::vector<std::pair<const char*, const char*>> labels{
      {"Label4", "Custom text:"},
      {"Label1", "(eg. MyPhoto, BillsPhoto)"},
      {"Label2", "Presets:"},
      {"Label3", "Choose your own filenames structure:"}};
  for (const auto& [name, text] : labels) EXPECT_EQ(names.findChild<QLabel*>(name)->text(), text);

  const QStringList outer{"", "-", "_", "(", ")"};
  const QStringList inner{"", "Space", "-", "_", "(", ")"};
  const QStringList parts{"", "FileName", "Text", "Date", "Time", "Camera", "Resolution"};
  const std::vector<std::pair<const QStringList*, int>> row{
      {&outer, 43}, {&parts, 77}, {&inner, 59}, {&parts, 77}, {&inner, 59},
      {&parts, 77}, {&inner, 59}, {&parts, 77}, {&outer, 44}};
  for (int position = 0; position < 9; ++position) {
    SCOPED_TRACE(14 + position);
    QComboBox* box = Box(14 + position);
    QStringList items;
    for (int item = 0; item < box->count(); ++item) items << box->itemText(item);
    EXPECT_EQ(items, *row[position].first);
    EXPECT_EQ(box->width(), row[position].second);
    EXPECT_FALSE(box->isEditable());
    EXPECT_FALSE(box->accessibleName().isEmpty());
  }
}

struct NamePreset {
  int item;
  const char* text;
  Row row;
};

const std::vector<NamePreset> kNamePresets{
    {1, "FileName(Date)", {kNone, 1, 4, 3, 5, kNone, kNone, kNone, kNone}},
    {2, "(Date)FileName", {3, 3, 5, 1, kNone, kNone, kNone, kNone, kNone}},
    {3, "CustomText_FileName_Date", {kNone, 2, 3, 1, 3, 3, kNone, kNone, kNone}},
    {4, "Date_FileName_CustomText", {kNone, 3, 3, 1, 3, 2, kNone, kNone, kNone}},
    {5, "CustomText Date_Time", {kNone, 2, 1, 3, 3, 4, kNone, kNone, kNone}},
    {6, "Date_Time CustomText", {kNone, 3, 3, 4, 1, 2, kNone, kNone, kNone}},
    {7, "FileName Date_Time", {kNone, 1, 1, 3, 3, 4, kNone, kNone, kNone}},
    {8, "Date_Time FileName", {kNone, 3, 3, 4, 1, 1, kNone, kNone, kNone}},
    {9, "Camera FileName", {kNone, 5, 1, 1, kNone, kNone, kNone, kNone, kNone}},
    {10, "FileName(Camera)", {kNone, 1, 4, 5, 5, kNone, kNone, kNone, kNone}},
    {11, "Resolution FileName", {kNone, 6, 1, 1, kNone, kNone, kNone, kNone, kNone}},
    {12, "FileName Resolution", {kNone, 1, 1, 6, kNone, kNone, kNone, kNone, kNone}},
    {13, "Camera FileName(Resolution)", {kNone, 5, 1, 1, 4, 6, 5, kNone, kNone}},
};

TEST_F(NameTest, EachPresetSetsTheRowAndShowsItsOwnText) {
  ASSERT_EQ(Box(13)->count(), 14);
  for (const NamePreset& preset : kNamePresets) {
    SCOPED_TRACE(preset.text);
    FillRow();
    Pick(13, preset.item);
    EXPECT_EQ(Box(13)->itemText(preset.item), preset.text);
    EXPECT_EQ(Box(13)->currentIndex(), preset.item);
    EXPECT_EQ(Indexes(14, 22), preset.row);
    EXPECT_EQ(names.Edit1->text(), preset.text);
  }
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(NameTest, ChoiceInTheRowDropsThePresetAndShowsTheRow) {
  Pick(13, 3);
  Pick(16, 2);
  EXPECT_EQ(Box(13)->currentIndex(), kNone);
  EXPECT_EQ(names.Edit1->text(), "Text-FileName_Date");

  // No invariant: gaps are allowed, and Space previews as one blank.
  Pick(13, 0);
  Pick(15, 5);
  Pick(19, 3);
  EXPECT_EQ(names.Edit1->text(), "CameraDate");
  Pick(16, 1);
  EXPECT_EQ(names.Edit1->text(), "Camera Date");
  Pick(22, 4);
  EXPECT_EQ(names.Edit1->text(), "Camera Date)");
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(NameTest, EmptyItemEmptiesOnlyItsBoxExceptTheLeadingOne) {
  const Row filled{4, 5, 3, 3, 4, 4, 1, 2, 1};
  // The field after the empty item in ComboBox<n>, from the filled row.
  const std::vector<std::pair<int, QString>> cases{
      {14, kPlaceholder},
      {15, ")_Date(Time Text-"},
      {16, ")CameraDate(Time Text-"},
      {17, ")Camera_(Time Text-"},
      {18, ")Camera_DateTime Text-"},
      {19, ")Camera_Date( Text-"},
      {20, ")Camera_Date(TimeText-"},
      {21, ")Camera_Date(Time -"},
      {22, ")Camera_Date(Time Text"},
  };
  for (const auto& [number, field] : cases) {
    SCOPED_TRACE(number);
    FillRow();
    Pick(number, 0);
    Row expected = number == 14 ? Row(9, kNone) : filled;
    expected[number - 14] = kNone;
    EXPECT_EQ(Indexes(14, 22), expected);
    EXPECT_EQ(Box(13)->currentIndex(), kNone);
    EXPECT_EQ(names.Edit1->text(), field);
  }

  Pick(13, 1);
  Pick(15, 0);
  EXPECT_EQ(Box(13)->currentIndex(), kNone);
  EXPECT_EQ(Indexes(14, 22), (Row{kNone, kNone, 4, 3, 5, kNone, kNone, kNone, kNone}));
  EXPECT_EQ(names.Edit1->text(), "(Date)");
}

TEST_F(NameTest, EmptyLeadingSeparatorResetsEvenWhenAlreadyEmpty) {
  Pick(13, 1);
  ASSERT_EQ(Box(14)->currentIndex(), kNone);
  Pick(14, 0);
  EXPECT_EQ(Indexes(13, 22), Row(10, kNone));
  EXPECT_EQ(names.Edit1->text(), kPlaceholder);
}

TEST_F(NameTest, EmptyPresetEmptiesEverythingIncludingItself) {
  Pick(13, 13);
  Pick(13, 0);
  EXPECT_EQ(Indexes(13, 22), Row(10, kNone));
  EXPECT_EQ(names.Edit1->text(), kPlaceholder);
}

TEST_F(NameTest, RenameImagesChangesNeitherRowNorField) {
  Pick(13, 5);
  QTest::mouseClick(names.CheckBox2, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(names.CheckBox2->isChecked());
  EXPECT_EQ(Box(13)->currentIndex(), 5);
  EXPECT_EQ(Indexes(14, 22), kNamePresets[4].row);
  EXPECT_EQ(names.Edit1->text(), "CustomText Date_Time");
}

TEST_F(NameTest, CustomTextRefusesTheTenCharactersWhenTyped) {
  const std::vector<std::pair<QString, QString>> cases{
      {"My-Photo: 1", "MyPhoto 1"},
      {"Bill_s Photo", "Bill_s Photo"},
      {"a>b<c|d?e*f/g\\h:i\"j-k", "abcdefghijk"},
      {"Pere Noel (2024) + 'ok'", "Pere Noel (2024) + 'ok'"},
  };
  for (const auto& [typed, kept] : cases) {
    SCOPED_TRACE(typed.toStdString());
    names.Edit3->clear();
    QTest::keyClicks(names.Edit3, typed);
    EXPECT_EQ(names.Edit3->text(), kept);
  }
  QTest::keyClick(names.Edit3, Qt::Key_Backspace);
  EXPECT_EQ(names.Edit3->text(), "Pere Noel (2024) + 'ok");
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(NameTest, PastedCustomTextIsTakenUnchanged) {
  QApplication::clipboard()->setText("a-b:c");
  QTest::keyClick(names.Edit3, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(names.Edit3->text(), "a-b:c");
}

}  // namespace
}  // namespace kestrova::test
