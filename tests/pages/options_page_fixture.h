#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <vector>

#include "app/main_form.h"
#include "pages/folder_pattern_group.h"
#include "pages/name_pattern_group.h"
#include "pages/options_page.h"
#include "pages/picture_button.h"
#include "pages/source_folders_page.h"
#include "support/qt_printers.h"
#include "support/recording_dialogs.h"
#include "support/temp_home.h"

namespace kestrova::test {

// The main window shown with page 2 in front, reached as a user reaches it.
class Form2Test : public testing::Test {
 protected:
  Form2Test() {
    form.show();
    QTest::mouseClick(form.Form11->NextStepBtn1, Qt::LeftButton);
  }

  // A box of the page by its object name, as a tool would find it.
  QComboBox* Box(int number) const {
    auto* box = page.findChild<QComboBox*>(QStringLiteral("ComboBox%1").arg(number));
    EXPECT_NE(box, nullptr) << "ComboBox" << number;
    return box;
  }

  // The item indexes of ComboBox<first> to ComboBox<last>.
  std::vector<int> Indexes(int first, int last) const {
    std::vector<int> indexes;
    for (int number = first; number <= last; ++number)
      indexes.push_back(Box(number)->currentIndex());
    return indexes;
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

  void Pick(int number, int index) const { Pick(Box(number), index); }

  TempHome home;
  RecordingDialogs dialogs;
  TMainForm form{true};
  TForm2& page = *form.Form21;
  FolderStructureGroup& folders = *page.GroupBox1;
  FileNameGroup& names = *page.GroupBox2;
};

}  // namespace kestrova::test
