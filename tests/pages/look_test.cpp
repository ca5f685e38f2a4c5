/*
 * Checks the program's style sheet on real widgets by reading their sizes, icons and rendered
 * pictures. The tests on the window use a fixture that applies the look before the window is built
 * and removes it after the window is gone. The style sheet test needs a picture from before the
 * look, so it applies and removes the look itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>

#include "app/main_window.h"
#include "app/qt_app_look.h"
#include "pages/look_fixture.h"
#include "pages/page_decor.h"
#include "pages/picture_button.h"

namespace kestrova {
namespace {

// True at the first pixel that is not fully transparent. An empty image has no ink, and an image
// without an alpha channel has ink at its first pixel, since its pixels read as opaque.
bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) return true;
    }
  }
  return false;
}

class Look : public test::WithProgramLook {};

TEST_F(Look, EveryPictureButtonHasANameAndAPictureThatFit) {
  MainWindow form(true);
  const auto buttons = form.findChildren<PictureButton*>();
  // The loop below would pass without checking anything if no button were found, so an empty list
  // ends the test here.
  ASSERT_FALSE(buttons.isEmpty());
  for (PictureButton* button : buttons) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_FALSE(button->accessibleName().isEmpty());
    ASSERT_FALSE(button->icon().isNull());
    EXPECT_TRUE(HasInk(button->icon().pixmap(button->iconSize()).toImage()));
    // The disabled picture is asked for separately because an icon may hold or derive a different
    // one for that mode.
    EXPECT_TRUE(HasInk(button->icon().pixmap(button->iconSize(), QIcon::Disabled).toImage()));
    // Words and picture fit the face the page gives the button: nothing is clipped.
    EXPECT_LE(button->sizeHint().width(), button->width());
    EXPECT_LE(button->sizeHint().height(), button->height());
  }
}

TEST_F(Look, HeadersAndHelpIconsShowTheirArtAndKeepTheirNames) {
  MainWindow form(true);
  const auto headers = form.findChildren<PageHeader*>();
  const auto helpIcons = form.findChildren<HelpIcon*>();
  ASSERT_FALSE(headers.isEmpty());
  ASSERT_FALSE(helpIcons.isEmpty());
  for (PageHeader* header : headers) {
    SCOPED_TRACE(header->text().toStdString());
    EXPECT_TRUE(header->text().startsWith("Step "));
    EXPECT_EQ(header->accessibleName(), header->text());
    EXPECT_TRUE(header->HasArt());
  }
  for (HelpIcon* help : helpIcons) {
    SCOPED_TRACE(help->objectName().toStdString());
    EXPECT_EQ(help->accessibleName(), "Help");
    EXPECT_TRUE(help->HasArt());
    // HasArt alone does not show that anything is painted, so the icon is also rendered and
    // searched for a visible pixel.
    EXPECT_TRUE(HasInk(help->grab().toImage()));
  }
}

TEST(LookStyleSheet, GivesThePictureButtonsTheirOwnNormalHoverAndDisabledLooks) {
  PictureButton button("Probe", "Back", QRect(0, 0, 120, 41), nullptr);
  // Taken before ApplyLook, as the reference that the styled picture must differ from.
  const QImage platformLook = button.grab().toImage();

  const QFont savedFont = QApplication::font();
  ApplyLook(*qApp);
  // These checks are EXPECT and not ASSERT: a failed ASSERT would leave the test before the look
  // is removed, and later tests in the process would run with it.
  EXPECT_FALSE(qApp->styleSheet().isEmpty());
  EXPECT_EQ(QApplication::font().pointSizeF(), 8);
  EXPECT_FALSE(QApplication::windowIcon().isNull());

  const QImage normal = button.grab().toImage();
  // The mouse rests on the button's face.
  button.setAttribute(Qt::WA_UnderMouse, true);
  const QPointF inside(10, 10);
  QMouseEvent rest(QEvent::MouseMove, inside, inside, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent returns after the button has handled the event, so the picture that follows already
  // shows the hover state and no real pointer has to move.
  QCoreApplication::sendEvent(&button, &rest);
  const QImage hover = button.grab().toImage();
  // The mark is cleared before the button is disabled, so that the disabled picture is taken
  // without it.
  button.setAttribute(Qt::WA_UnderMouse, false);
  button.setEnabled(false);
  const QImage disabled = button.grab().toImage();

  qApp->setStyleSheet(QString());
  QApplication::setFont(savedFont);
  QApplication::setWindowIcon(QIcon());

  // QImage compares the picture's contents. Equal pictures here would mean that the style sheet
  // never reached a button that existed before it was applied.
  EXPECT_NE(normal, platformLook);
  EXPECT_NE(hover, normal);
  EXPECT_NE(disabled, normal);
  EXPECT_NE(disabled, hover);
}

}  // namespace
}  // namespace kestrova
