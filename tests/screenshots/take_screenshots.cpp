// Shows each page, both dialogs and the preview of a run of the real main window and saves
// each as a PNG in the folder given, for the README. Run under Xvfb (tools/screenshots.sh). With a
// language (e.g. "de"), the texts are that translation's and each file name ends in
// "-<language>".
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <functional>

#include "app/main_window.h"
#include "app/qt_app_look.h"
#include "app/translation_loader.h"
#include "pages/counting_dialog.h"
#include "pages/destination_page.h"
#include "pages/options_page.h"
#include "pages/picture_button.h"
#include "pages/preview_window.h"
#include "pages/source_folders_page.h"
#include "support/jpeg_fixture.h"
#include "support/recording_dialogs.h"
#include "support/temp_home.h"
#include "support/wizard_parts.h"

namespace {

bool Save(QWidget* widget, const QString& path) {
  QApplication::processEvents();
  return widget->grab().save(path + QStringLiteral(".png"));
}

bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 20'000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// A camera-like photo taken on that day, whose embedded thumbnail is a sky over a meadow of
// that hue, so that the preview shows pictures.
std::string ScenicPhoto(int day, int hue) {
  QImage thumbnail(160, 120, QImage::Format_RGB32);
  QPainter painter(&thumbnail);
  painter.fillRect(0, 0, 160, 70, QColor::fromHsv(210, 120, 240));
  painter.fillRect(0, 70, 160, 50, QColor::fromHsv(hue, 160, 170));
  painter.setBrush(QColor::fromHsv(50, 200, 255));
  painter.drawEllipse(QPoint(40 + hue % 80, 30), 14, 14);
  painter.end();
  QBuffer jpeg;
  jpeg.open(QIODevice::WriteOnly);
  thumbnail.save(&jpeg, "JPEG", 85);
  kestrova::test::TiffRecipe tiff;
  tiff.ifd0.push_back(kestrova::test::TiffEntry::Text(0x0110, "Canon EOS 5D Mark II"));
  tiff.exif.push_back(kestrova::test::TiffEntry::Text(
      0x9003, QString("2024:07:%1 10:00:00").arg(day, 2, 10, QChar('0')).toStdString()));
  tiff.thumbnail = jpeg.data().toStdString();
  return kestrova::test::InsertAfterSoi(
      kestrova::test::MakeJpeg(320, 240, false),
      kestrova::test::ExifSegment(kestrova::test::BuildTiff(tiff)));
}

// The preview of twelve photos of a card over three days, one of them opened.
bool SavePreview(kestrova::MainWindow& form, const QString& home, const QString& path) {
  kestrova::SortJob& job = form.Job();
  const QString card = home + "/card/DCIM/100CANON";
  QDir().mkpath(card);
  job.AddSourceFolder(home + "/card");
  for (int i = 0; i < 12; ++i) {
    const QString photo = QString("%1/IMG_%2.JPG").arg(card).arg(4711 + i);
    const std::string bytes = ScenicPhoto(12 + i / 5, 20 + i * 11);
    kestrova::test::WriteFile(photo, bytes);
    job.AddFoundPhoto(photo, bytes.size());
  }
  auto* page3 = kestrova::test::Page3(form);
  kestrova::test::Find<QPushButton>(*page3, "previewButton")->click();
  auto* preview = kestrova::test::Find<kestrova::PreviewWindow>(*page3, "previewWindow");
  if (!WaitFor([&] {
        return !kestrova::test::Find<QPushButton>(*preview, "previewCancelButton")->isEnabled();
      })) {
    return false;
  }
  auto* tree = kestrova::test::Find<QTreeView>(*preview, "previewTree");
  QModelIndex folder = tree->model()->index(0, 0, {});
  for (int level = 0; level < 3 && folder.isValid(); ++level) {
    tree->expand(folder);
    folder = tree->model()->index(0, 0, folder);
  }
  // The thumbnails are read off the main thread as their rows are shown.
  QElapsedTimer shown;
  shown.start();
  while (shown.elapsed() < 1'000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  const bool saved = Save(preview, path);
  preview->close();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2 && argc != 3) return 2;
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  QString suffix;
  if (argc == 3) {
    const QString language = QString::fromLocal8Bit(argv[2]);
    if (!kestrova::InstallTranslations(app, QLocale(language))) return 3;
    suffix = QLatin1Char('-') + language;
  }
  kestrova::ApplyLook(app);
  kestrova::test::TempHome home;
  kestrova::test::RecordingDialogs dialogs;
  kestrova::MainWindow form(true);
  form.show();

  // As after a sort: the undo of the last run is offered.
  kestrova::test::Page1(form)->ShowUndo(true);
  bool saved = Save(&form, out + "/page1" + suffix);
  kestrova::test::Find<QPushButton>(*kestrova::test::Page1(form), "nextButton")->click();
  saved = Save(&form, out + "/page2" + suffix) && saved;
  kestrova::test::Find<QPushButton>(*kestrova::test::Page2(form), "nextButton")->click();
  saved = Save(&form, out + "/page3" + suffix) && saved;
  saved = SavePreview(form, home.Path(), out + "/preview" + suffix) && saved;
  kestrova::test::SearchingDialog(form)->show();
  saved = Save(kestrova::test::SearchingDialog(form), out + "/searching" + suffix) && saved;
  kestrova::test::SearchingDialog(form)->hide();
  kestrova::test::SortingDialog(form)->show();
  saved = Save(kestrova::test::SortingDialog(form), out + "/sorting" + suffix) && saved;
  kestrova::test::SortingDialog(form)->hide();
  return saved ? 0 : 1;
}
