#pragma once

#include "app/main_window.h"
#include "pages/counting_dialog.h"
#include "pages/destination_page.h"
#include "pages/options_page.h"
#include "pages/source_folders_page.h"
#include "support/widgets.h"

namespace kestrova::test {

// The main window's pages and dialogs, found as a tool would find them.
inline SourceFoldersPage* Page1(const MainWindow& window) {
  return FindOnly<SourceFoldersPage>(window);
}
inline OptionsPage* Page2(const MainWindow& window) { return FindOnly<OptionsPage>(window); }
inline DestinationPage* Page3(const MainWindow& window) {
  return FindOnly<DestinationPage>(window);
}
inline CountingDialog* SearchingDialog(const MainWindow& window) {
  return Find<CountingDialog>(window, "searchingDialog");
}
inline CountingDialog* SortingDialog(const MainWindow& window) {
  return Find<CountingDialog>(window, "sortingDialog");
}

}  // namespace kestrova::test
