// The preview of a run with 100,000 photos: the time from the dry run's results to the
// first level of the tree shown, and the time of each page scrolled through an opened folder
// with the thumbnails read as the rows are shown. Two layouts: a year of day folders, and
// all photos in one folder (a card of undated photos, the worst case for one level).
// Usage: preview_bench [photos]
#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_timing.h"
#include "pages/preview_model.h"
#include "pages/thumbnail_loader.h"
#include "support/jpeg_fixture.h"

namespace kestrova {
namespace {

// Distinct files that the photos' sources cycle through, each with an embedded thumbnail,
// so that the scroll pays for real reads and decodes.
constexpr int kSourceFiles = 500;
constexpr int kPagesScrolled = 200;

std::vector<PreviewPhoto> Results(int photos, bool dayFolders, const QString& sources) {
  std::vector<PreviewPhoto> results;
  results.reserve(static_cast<size_t>(photos));
  for (int i = 0; i < photos; ++i) {
    const int day = i % 365;
    const QString folder = dayFolders ? QString("/sorted/2011/%1/%2")
                                            .arg(day / 31 + 1, 2, 10, QChar('0'))
                                            .arg(day % 31 + 1, 2, 10, QChar('0'))
                                      : QString("/sorted/Not Sorted");
    PreviewPhoto photo;
    photo.Source = QString("%1/IMG_%2.JPG").arg(sources).arg(i % kSourceFiles);
    photo.Result.Status = PhotoStatus::Planned;
    photo.Result.TargetPath = QString("%1/IMG_%2.JPG").arg(folder).arg(i, 6, 10, QChar('0'));
    results.push_back(std::move(photo));
  }
  return results;
}

void Measure(int photos, bool dayFolders, const QString& sources) {
  std::vector<PreviewPhoto> results = Results(photos, dayFolders, sources);
  QTreeView view;
  view.resize(900, 600);
  view.setUniformRowHeights(true);
  view.setIconSize(QSize(ThumbnailLoader::kSide, ThumbnailLoader::kSide));
  PreviewModel model;
  const double open = bench::Seconds([&] {
    model.SetPhotos(std::move(results), "/sorted");
    view.setModel(&model);
    view.show();
    view.repaint();
    QApplication::processEvents();
  });

  // The folder with the most photos, opened.
  QModelIndex folder = model.index(0, 0, {});
  while (model.rowCount(folder) > 0 &&
         !model.index(0, 0, folder).data(PreviewModel::kStatusRole).isValid()) {
    view.expand(folder);
    folder = model.index(0, 0, folder);
  }
  const double expand = bench::Seconds([&] {
    view.expand(folder);
    view.repaint();
    QApplication::processEvents();
  });
  std::vector<double> pages;
  QScrollBar* bar = view.verticalScrollBar();
  for (int page = 0; page < kPagesScrolled && bar->value() < bar->maximum(); ++page) {
    pages.push_back(bench::Seconds([&] {
      bar->setValue(bar->value() + bar->pageStep());
      view.viewport()->repaint();
      QApplication::processEvents();
    }));
  }
  double slowest = 0;
  for (const double seconds : pages) slowest = std::max(slowest, seconds);
  std::printf(
      "%s, %d photos: first level shown in %.0f ms; folder opened in %.1f ms; %zu pages "
      "scrolled, median %.2f ms, slowest %.2f ms a page\n",
      dayFolders ? "day folders" : "one folder", photos, open * 1000, expand * 1000, pages.size(),
      bench::Median(pages) * 1000, slowest * 1000);
}

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int photos = argc > 1 ? std::atoi(argv[1]) : 100'000;
  const QTemporaryDir sources;
  for (int i = 0; i < kestrova::kSourceFiles; ++i) {
    kestrova::test::WriteFile(QString("%1/IMG_%2.JPG").arg(sources.path()).arg(i),
                              kestrova::test::MakePhoto({.thumbnail_bytes = 6000}));
  }
  for (const bool dayFolders : {true, false}) kestrova::Measure(photos, dayFolders, sources.path());
  return 0;
}
