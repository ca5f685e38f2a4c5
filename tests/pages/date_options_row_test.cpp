// The dating options of page 2 and the dialog of camera clocks, as a user sets them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "engine/naming/sort_options.h"
#include "pages/camera_clocks_dialog.h"
#include "pages/options_page_fixture.h"
#include "support/jpeg_fixture.h"

namespace kestrova::test {
namespace {

// Drives page 2 through its widgets and reads the outcome from the rules the page fills in. Photos
// are real files with a camera model in their EXIF, because the clocks dialog reads the cameras
// from the listed photos.
class DateOptionsTest : public OptionsPageTest {
 protected:
  DateRules Rules() const {
    SortOptions options;
    // The page has to replace this shift and not add to it; a test that expects no shifts fails if
    // it is still there.
    options.Dates.Shifts = {{"stale", 5}};
    page.FillOptions(options);
    return options.Dates;
  }

  // Lists a photo of that camera model (none when empty) in a folder of the home.
  void ListPhotoOf(const std::string& model) {
    const QString folder = home.Path() + "/card";
    QDir().mkpath(folder);
    // Numbered by the photos listed so far, which keeps names apart within one job. After
    // ClearAfterRun the count is 0 again and IMG_0 is written anew.
    const QString path = folder + QString("/IMG_%1.JPG").arg(form.Job().Photos().size());
    const std::string bytes = MakePhoto({.model = model});
    WriteFile(path, bytes);
    // The folder is listed once and before its first photo, so that the photos belong to it.
    if (form.Job().SourceFolders().isEmpty()) form.Job().AddSourceFolder(folder);
    form.Job().AddFoundPhoto(path, bytes.size());
  }

  // Opens the dialog with the button and waits until it lists the cameras of the photos.
  CameraClocksDialog* OpenClocks() {
    QTest::mouseClick(Find<QPushButton>(page, "cameraClocksButton"), Qt::LeftButton);
    // A dialog closed before may still wait for its deletion, hidden.
    CameraClocksDialog* dialog = nullptr;
    for (auto* open : page.findChildren<CameraClocksDialog*>()) {
      if (open->isVisible()) dialog = open;
    }
    // Thrown because gtest's ASSERT macros cannot be used in a function that returns a value; the
    // exception fails the test just as well.
    if (dialog == nullptr) throw std::runtime_error("no camera clocks dialog open");
    QWidget* reading = Find<QWidget>(*dialog, "readingCamerasLabel");
    // The label hides once the cameras are read. qWaitFor keeps events running meanwhile; without
    // it the table could be looked at too early.
    EXPECT_TRUE(QTest::qWaitFor([reading] { return reading->isHidden(); }));
    return dialog;
  }

  static QStringList Cameras(const CameraClocksDialog& dialog) {
    const auto* table = Find<QTableWidget>(dialog, "cameraClocksTable");
    QStringList cameras;
    // Column 0 holds the camera's name, column 1 the field for its shift.
    for (int row = 0; row < table->rowCount(); ++row) cameras << table->item(row, 0)->text();
    return cameras;
  }

  static QLineEdit* ShiftField(const CameraClocksDialog& dialog, const QString& camera) {
    const auto* table = Find<QTableWidget>(dialog, "cameraClocksTable");
    const int row = static_cast<int>(Cameras(dialog).indexOf(camera));
    // indexOf gives -1 for an unknown camera, and a clear message beats a null field later on.
    if (row < 0) throw std::runtime_error("no row for the camera");
    return qobject_cast<QLineEdit*>(table->cellWidget(row, 1));
  }

  static void Type(QLineEdit* field, const QString& text) {
    // keyClicks adds to the text that is there, so the old shift has to go first.
    field->clear();
    QTest::keyClicks(field, text);
  }
};

TEST_F(DateOptionsTest, ControlsReachTheRulesOfARun) {
  EXPECT_EQ(Find<QCheckBox>(page, "dateFromNameBox")->text(),
            "Date photos without EXIF by their file name");
  EXPECT_EQ(Find<QCheckBox>(page, "dateFromFileTimeBox")->text(),
            "... else by the file's modification time");
  QComboBox* dayEnds = Find<QComboBox>(page, "dayEndsBox");
  ASSERT_EQ(dayEnds->count(), 7);
  // Entry and hour are the same number, 0 to 6, so the index picked below is also the hour
  // expected in the rules.
  EXPECT_EQ(dayEnds->itemText(6), "06:00");

  struct Case {
    bool fromName, fromFileTime;
    int hourIndex;
  };
  // The four cases cover each combination of the two boxes, with the first and last hour among
  // them.
  for (const Case& c :
       {Case{false, false, 0}, Case{true, false, 3}, Case{false, true, 6}, Case{true, true, 1}}) {
    SCOPED_TRACE(testing::Message() << c.fromName << c.fromFileTime << c.hourIndex);
    Find<QCheckBox>(page, "dateFromNameBox")->setChecked(c.fromName);
    Find<QCheckBox>(page, "dateFromFileTimeBox")->setChecked(c.fromFileTime);
    Pick(dayEnds, c.hourIndex);
    const DateRules rules = Rules();
    EXPECT_EQ(rules.FromName, c.fromName);
    EXPECT_EQ(rules.FromFileTime, c.fromFileTime);
    EXPECT_EQ(rules.DayEndsHour, c.hourIndex);
    EXPECT_TRUE(rules.Shifts.empty());
  }
}

TEST_F(DateOptionsTest, ClocksDialogListsEachCameraOnceAndOkKeepsTheShifts) {
  ListPhotoOf("X100");
  ListPhotoOf("GR");
  ListPhotoOf("x100  ");  // the same camera to the run: case and padding blanks aside
  ListPhotoOf("");
  CameraClocksDialog* dialog = OpenClocks();
  // Four photos give two cameras: the padded lower-case name joins X100 and the photo without a
  // model adds no row. "All cameras" leads, and GR comes before X100 although it was listed later.
  EXPECT_EQ(Cameras(*dialog), (QStringList{"All cameras", "GR", "X100"}));

  QPushButton* ok = Find<QPushButton>(*dialog, "okButton");
  Type(ShiftField(*dialog, "All cameras"), "-1:30");
  Type(ShiftField(*dialog, "X100"), "+02:0");
  EXPECT_FALSE(ok->isEnabled());  // a half-typed shift is no shift
  QTest::keyClicks(ShiftField(*dialog, "X100"), "5");
  EXPECT_TRUE(ok->isEnabled());
  QTest::mouseClick(ok, Qt::LeftButton);
  // The shift for all cameras has an empty name: -1:30 is -(60 + 30) = -90 minutes, and +02:05 is
  // 2 * 60 + 5 = 125. GR was left blank and gets no entry.
  EXPECT_EQ(Rules().Shifts, (std::vector<ClockShift>{{"", -90}, {"X100", 125}}));

  // The kept shifts show again; Cancel drops what was typed since.
  dialog = OpenClocks();
  // Typed as -1:30 but shown from the kept minutes, so the hour now has two digits.
  EXPECT_EQ(ShiftField(*dialog, "All cameras")->text(), "-01:30");
  EXPECT_EQ(ShiftField(*dialog, "X100")->text(), "+02:05");
  // A complete shift that OK would accept, so only Cancel can be what keeps it out of the rules.
  Type(ShiftField(*dialog, "GR"), "+5:00");
  QTest::mouseClick(Find<QPushButton>(*dialog, "cancelButton"), Qt::LeftButton);
  EXPECT_EQ(Rules().Shifts, (std::vector<ClockShift>{{"", -90}, {"X100", 125}}));
}

TEST_F(DateOptionsTest, ShiftOfACameraNoLongerListedStaysUntilCleared) {
  ListPhotoOf("X100");
  CameraClocksDialog* dialog = OpenClocks();
  Type(ShiftField(*dialog, "X100"), "-00:45");
  QTest::mouseClick(Find<QPushButton>(*dialog, "okButton"), Qt::LeftButton);

  // Empties the list of photos but not the shifts, which the page keeps; X100 can only come from
  // there when the dialog opens again.
  form.Job().ClearAfterRun();
  ListPhotoOf("GR");
  dialog = OpenClocks();
  EXPECT_EQ(Cameras(*dialog), (QStringList{"All cameras", "GR", "X100"}));
  QTest::mouseClick(Find<QPushButton>(*dialog, "okButton"), Qt::LeftButton);
  EXPECT_EQ(Rules().Shifts, (std::vector<ClockShift>{{"X100", -45}}));

  dialog = OpenClocks();
  // An empty field means no shift, so OK accepts it and drops the camera's entry.
  ShiftField(*dialog, "X100")->clear();
  QTest::mouseClick(Find<QPushButton>(*dialog, "okButton"), Qt::LeftButton);
  EXPECT_TRUE(Rules().Shifts.empty());
}

}  // namespace
}  // namespace kestrova::test
