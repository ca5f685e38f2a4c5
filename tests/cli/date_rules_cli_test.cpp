#include <gtest/gtest.h>
#include <utime.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <map>

#include "cli/sort_process.h"
#include "platform/path_codec.h"
#include "support/file_tree.h"
#include "support/jpeg_fixture.h"

namespace kestrova::test {
namespace {

class DateRulesCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    QDir().mkpath(Camera());
    const auto photo = [](const char* taken, const char* model) {
      return MakePhoto({.date_time_original = taken, .date_time = taken, .model = model});
    };
    WriteFile(Camera() + "/late.jpg", photo("2024:01:01 02:30:00", "Canon EOS 5D"));
    WriteFile(Camera() + "/morning.jpg", photo("2024:01:01 05:00:00", "Pixel 7"));
    // Dated by its name, and by EXIF, which wins.
    WriteFile(Camera() + "/IMG_20240131_235959.jpg", photo("", "Pixel 7"));
    TiffRecipe pixel;
    pixel.ifd0 = {TiffEntry::Text(0x0110, "Pixel 7")};
    pixel.exif = {TiffEntry::Text(0x9003, "2023:06:01 12:00:00"),
                  TiffEntry::Text(0x9011, "-03:30")};
    WriteFile(Camera() + "/PXL_20240301_120000000.jpg",
              InsertAfterSoi(MakeJpeg(16, 16, false), ExifSegment(BuildTiff(pixel))));
    // A messenger's copy: a date alone, no EXIF at all.
    WriteFile(Camera() + "/IMG-20240201-WA0001.jpg", MakeJpeg(16, 16));
    // No date anywhere but in its file's time.
    WriteFile(Camera() + "/holiday.jpg", MakeJpeg(16, 16));
    const utimbuf june{1592215200, 1592215200};  // 2020-06-15 10:00:00 UTC
    ASSERT_EQ(::utime(PathToNative(Camera() + "/holiday.jpg").c_str(), &june), 0);
  }

  QString Camera() const { return root_.path() + "/Camera"; }
  QString Sorted() const { return root_.path() + "/Sorted"; }

  QTemporaryDir root_;
  const std::map<QString, QString> utc_{{"TZ", "UTC"}};
};

// Each rule on a few photos through the real run: the day's end moves the folder only,
// the shift moves folder and name, a name or a file time dates what EXIF does not.
TEST_F(DateRulesCliTest, PhotosGoWhereTheRulesDateThem) {
  const SortProcess run =
      RunSort({"--json", "--date-from-name", "--date-from-file-time", "--day-ends", "4", "--shift",
               "pixel 7=+05:00", "--shift", "PIXEL 7=+01:00", "--shift", "all=-00:30", "-r",
               "Date_Time", Camera(), Sorted()},
              utc_);
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  const QJsonObject report = QJsonDocument::fromJson(run.Out).object();
  std::map<QString, std::pair<QString, QString>> placed;  // by file name: target, date source
  std::map<QString, QString> offsets;
  for (const QJsonValue entry : report["photos"].toArray()) {
    const QJsonObject photo = entry.toObject();
    const QString name = photo["source"].toString().section('/', -1);
    placed[name] = {photo["target"].toString().mid(Sorted().size() + 1),
                    photo["date_source"].toString()};
    if (!photo["utc_offset"].isNull()) offsets[name] = photo["utc_offset"].toString();
  }
  const std::map<QString, std::pair<QString, QString>> expected = {
      // 02:00 after the shift of every camera, before the day ends at 04:00.
      {"late.jpg", {"2023/12/31/2024-01-01_02-00.jpg", "exif"}},
      // The camera's own shift wins: 06:00.
      {"morning.jpg", {"2024/01/01/2024-01-01_06-00.jpg", "exif"}},
      {"IMG_20240131_235959.jpg", {"2024/01/31/2024-02-01_00-59.jpg", "file-name"}},
      {"PXL_20240301_120000000.jpg", {"2023/06/01/2023-06-01_13-00.jpg", "exif"}},
      // A date without a time sorts by its day; the name keeps what it was.
      {"IMG-20240201-WA0001.jpg", {"2024/02/01/IMG-20240201-WA0001.jpg", "file-name"}},
      {"holiday.jpg", {"2020/06/15/2020-06-15_09-30.jpg", "file-time"}},
  };
  EXPECT_EQ(placed, expected);
  // The offset the photo states is told; a shift changes the clock, not the zone.
  EXPECT_EQ(offsets, (std::map<QString, QString>{{"PXL_20240301_120000000.jpg", "-03:30"}}));
  const QJsonObject dated = report["summary"].toObject()["dated"].toObject();
  EXPECT_EQ(dated["metadata"].toInt(), 3);
  EXPECT_EQ(dated["file_name"].toInt(), 2);
  EXPECT_EQ(dated["file_time"].toInt(), 1);
  EXPECT_EQ(dated["undated"].toInt(), 0);
  for (const auto& [name, where] : expected) {
    EXPECT_TRUE(ReadFile(PathToNative(Sorted() + "/" + where.first))) << where.first.toStdString();
  }
}

TEST_F(DateRulesCliTest, TheSummarySaysHowPhotosWereDatedWhenAskedToLookFurther) {
  const SortProcess named = RunSort({"--dry-run", "--date-from-name", Camera(), Sorted()}, utc_);
  EXPECT_TRUE(
      named.Out.endsWith("dated by: 3 EXIF or other metadata, 2 file name, 0 file time; "
                         "1 undated\n"
                         "6 photos found: 5 sorted, 1 sent to \"Not Sorted\", 0 failed "
                         "(dry run, nothing changed)\n"))
      << named.Out.toStdString();
  // Without the options the names and file times tell nothing, and no line is added.
  const SortProcess plain = RunSort({"--dry-run", Camera(), Sorted()}, utc_);
  EXPECT_TRUE(
      plain.Out.endsWith("Some files does not has an Exif data\n"
                         "6 photos found: 3 sorted, 3 sent to \"Not Sorted\", 0 failed "
                         "(dry run, nothing changed)\n"))
      << plain.Out.toStdString();
}

TEST_F(DateRulesCliTest, BadValuesAreRefused) {
  const struct {
    std::vector<QString> arguments;
    const char* error;
  } cases[] = {
      {{"--day-ends", "7"}, "kestrova-sort: day end \"7\": an hour from 0 to 6, as HH or HH:00\n"},
      {{"--day-ends", "-1"},
       "kestrova-sort: day end \"-1\": an hour from 0 to 6, as HH or HH:00\n"},
      {{"--shift", "Pixel 7=01:00"},
       "kestrova-sort: shift \"Pixel 7=01:00\": MODEL=+HH:MM or MODEL=-HH:MM, MODEL \"all\" for "
       "every camera\n"},
      {{"--shift", "=+01:00"},
       "kestrova-sort: shift \"=+01:00\": MODEL=+HH:MM or MODEL=-HH:MM, MODEL \"all\" for every "
       "camera\n"},
      {{"--shift", "all=+1:60"},
       "kestrova-sort: shift \"all=+1:60\": MODEL=+HH:MM or MODEL=-HH:MM, MODEL \"all\" for every "
       "camera\n"},
  };
  for (const auto& c : cases) {
    QStringList arguments(c.arguments.begin(), c.arguments.end());
    arguments << Camera() << Sorted();
    const SortProcess run = RunSort(arguments);
    EXPECT_EQ(run.ExitCode, 2) << c.error;
    EXPECT_EQ(run.Err, c.error);
  }
  EXPECT_FALSE(QDir(Sorted()).exists());
}

}  // namespace
}  // namespace kestrova::test
