#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "app/main_window.h"
#include "pages/folder_pattern_group.h"
#include "pages/name_pattern_group.h"
#include "pages/options_page.h"
#include "pages/picture_button.h"
#include "pages/source_folders_page.h"
#include "support/qt_printers.h"
#include "support/recording_dialogs.h"
#include "support/temp_home.h"
#include "support/widgets.h"

namespace kestrova::test {

// The main window shown with page 2 in front, reached as a user reaches it. The boxes are
// found by their object names, as a tool would find them; a row's boxes by their position
// in the row, from 0 at its left.
class OptionsPageTest : public testing::Test {
 protected:
  OptionsPageTest() {
    form.show();
    QTest::mouseClick(Find<QPushButton>(*FindOnly<SourceFoldersPage>(form), "nextButton"),
                      Qt::LeftButton);
  }

  QComboBox* FolderPreset() const { return Find<QComboBox>(folders, "folderPresetBox"); }
  // Part, separator, part, ..., part.
  QComboBox* FolderBox(int position) const {
    const int number = position / 2 + 1;
    const char* name = position % 2 == 0 ? "folderPartBox%1" : "folderSeparatorBox%1";
    return Find<QComboBox>(folders, QString::fromLatin1(name).arg(number).toLatin1().constData());
  }
  QComboBox* NamePreset() const { return Find<QComboBox>(names, "namePresetBox"); }
  // Leading separator, part, separator, ..., part, trailing separator.
  QComboBox* NameBox(int position) const {
    if (position == 0) return Find<QComboBox>(names, "leadingSeparatorBox");
    if (position == 8) return Find<QComboBox>(names, "trailingSeparatorBox");
    const int number = (position + 1) / 2;
    const char* name = position % 2 == 1 ? "namePartBox%1" : "nameSeparatorBox%1";
    return Find<QComboBox>(names, QString::fromLatin1(name).arg(number).toLatin1().constData());
  }
  QLineEdit* FolderPreview() const { return Find<QLineEdit>(folders, "folderStructurePreview"); }
  QLineEdit* NamePreview() const { return Find<QLineEdit>(names, "nameStructurePreview"); }
  QCheckBox* MonthInWords() const { return Find<QCheckBox>(folders, "monthInWordsBox"); }
  QCheckBox* RenameBox() const { return Find<QCheckBox>(names, "renameBox"); }
  QLineEdit* CustomText() const { return Find<QLineEdit>(names, "customTextField"); }

  // The item indexes of a row's boxes, left to right.
  std::vector<int> FolderRow() const {
    return RowOf(11, [this](int p) { return FolderBox(p); });
  }
  std::vector<int> NameRow() const {
    return RowOf(9, [this](int p) { return NameBox(p); });
  }

  // Picks an item the way a user does: opens the list, moves to the item, presses Enter.
  static void Pick(QComboBox* box, int index) {
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    list->setCurrentIndex(box->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_FALSE(list->isVisible());
  }

  TempHome home;
  RecordingDialogs dialogs;
  MainWindow form{true};
  OptionsPage& page = *FindOnly<OptionsPage>(form);
  FolderStructureGroup& folders = *FindOnly<FolderStructureGroup>(page);
  FileNameGroup& names = *FindOnly<FileNameGroup>(page);

 private:
  template <typename BoxAt>
  static std::vector<int> RowOf(int size, const BoxAt& boxAt) {
    std::vector<int> indexes;
    for (int position = 0; position < size; ++position) {
      indexes.push_back(boxAt(position)->currentIndex());
    }
    return indexes;
  }
};

}  // namespace kestrova::test
