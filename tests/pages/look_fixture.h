#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QIcon>

#include "app/qt_app_look.h"
#include "support/recording_dialogs.h"
#include "support/temp_home.h"

namespace kestrova::test {

// The program's own style sheet and font for one test, taken away again at its end so
// that the other tests of the process keep the platform's look.
class WithProgramLook : public testing::Test {
 protected:
  void SetUp() override {
    savedFont_ = QApplication::font();
    ApplyLook(*qApp);
  }
  void TearDown() override {
    qApp->setStyleSheet(QString());
    QApplication::setFont(savedFont_);
    QApplication::setWindowIcon(QIcon());
  }

  TempHome home_;
  RecordingDialogs dialogs_;

 private:
  QFont savedFont_;
};

}  // namespace kestrova::test
