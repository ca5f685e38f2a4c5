// The whole sort run, through the wizard's worker (with a main thread serving its
// hand-overs) and through kestrova-sort, against `cp -r` and a bare rename loop over the
// same photos, measured alternately in one run; the figures are the medians of the
// pair-wise ratios.
//
//   run_bench [PHOTOS [KILOBYTES [PAIRS]]]   defaults: 2000 photos of 3072 KB, 3 pairs

#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "engine/run/sort_run.h"
#include "engine/run/sort_worker.h"
#include "job/sort_job.h"
#include "support/jpeg_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrova;

using kestrova::bench::AlternatedPair;
using kestrova::bench::Median;
using kestrova::bench::Seconds;

class QuitAtEnd : public SortRunHost {
 public:
  void ShowProgress(int, int) override {}
  void FinishRun(const RunSummary& summary) override {
    failed = summary.Failed;
    loop.quit();
  }
  QEventLoop loop;
  int failed = 0;
};

// What a run over the photos into `destination` works with: the job, with the default
// options.
struct RunParts {
  RunParts(const std::vector<std::string>& photos, const std::string& destination, bool copy) {
    for (const std::string& path : photos) {
      job.AddFoundPhoto(QString::fromStdString(path), 0);
    }
    job.DestinationFolder = QString::fromStdString(destination);
    job.Transfer = copy ? Transfer::Copy : Transfer::Move;
  }

  SortJob job;
};

// One wizard run over the photos into `destination`.
void SortRun(const std::vector<std::string>& photos, const std::string& destination, bool copy) {
  RunParts run(photos, destination, copy);
  QuitAtEnd host;
  SortWorker worker(run.job, SortOptions{}, host);
  worker.Start();
  host.loop.exec();
  if (host.failed != 0) std::fprintf(stderr, "%d photos failed\n", host.failed);
}

// The run's work for each photo on this thread, without the worker and its hand-overs to
// the main thread: the difference to a run is what the hand-overs cost.
void WorkAlone(const std::vector<std::string>& photos, const std::string& destination, bool copy) {
  RunParts run(photos, destination, copy);
  const std::atomic<bool> never{false};
  const SortRunCounts counts = SortPhotos(run.job, SortOptions{}, {}, never);
  if (counts.Failed != 0) std::fprintf(stderr, "%d photos failed\n", counts.Failed);
}

void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
}

// kestrova-sort over the folder, report and bar thrown away.
void CommandLine(const std::string& source, const std::string& destination, bool copy) {
  Shell(std::string(KESTROVA_SORT_PATH) + " --quiet --no-space-check " + (copy ? "" : "--move ") +
        "'" + source + "' '" + destination + "' > /dev/null");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
  const size_t kilobytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 3072;
  const int pairs = argc > 3 ? std::atoi(argv[3]) : 3;
  QTemporaryDir temp;
  const std::string root = temp.path().toStdString();
  const std::string source = root + "/card";
  fs::create_directories(source);
  std::vector<std::string> photos;
  for (int i = 0; i < count; ++i) {
    test::PhotoRecipe recipe;
    recipe.date_time_original = "2011:05:" + std::to_string(10 + i % 20) + " 14:22:10";
    recipe.file_bytes = kilobytes * 1024;
    recipe.thumbnail_bytes = 6000;
    recipe.xmp = true;
    char name[32];
    std::snprintf(name, sizeof name, "/IMG_%05d.JPG", i);
    photos.push_back(source + name);
    test::WriteFile(QString::fromStdString(photos.back()), test::MakePhoto(recipe));
  }
  Shell("sync");

  // Every timed part starts with the disk written out, so that none pays for the dirty
  // pages of the one before.
  const auto timed = [](const std::function<void()>& work) {
    Shell("sync");
    return Seconds(work);
  };
  std::vector<double> copyRatios, cliCopyRatios, moveRatios, cliMoveRatios, handOverShares;
  for (int pair = 0; pair < pairs; ++pair) {
    const std::string ours = root + "/ours", theirs = root + "/theirs";
    const auto [run, cp] = AlternatedPair(
        pair, [&] { return timed([&] { SortRun(photos, ours, true); }); },
        [&] { return timed([&] { Shell("cp -r '" + source + "' '" + theirs + "'"); }); });
    copyRatios.push_back(run / cp);
    fs::remove_all(ours);
    const double cliCopy = timed([&] { CommandLine(source, ours, true); });
    cliCopyRatios.push_back(cliCopy / cp);
    fs::remove_all(ours);
    fs::remove_all(theirs);

    // Move within one file system: our run from a copy of the card, the same work without
    // the worker, then a rename loop, each from a fresh copy.
    const std::string card = root + "/card-move", out = root + "/moved";
    std::vector<std::string> moving;
    for (const std::string& path : photos)
      moving.push_back(card + "/" + fs::path(path).filename().string());
    const auto freshCard = [&] {
      fs::remove_all(out);
      fs::remove_all(card);
      Shell("cp -r '" + source + "' '" + card + "'");
    };
    freshCard();
    const double moveRun = timed([&] { SortRun(moving, out, false); });
    freshCard();
    const double alone = timed([&] { WorkAlone(moving, out, false); });
    freshCard();
    const double cliMove = timed([&] { CommandLine(card, out, false); });
    freshCard();
    fs::create_directories(out);
    const double renames = timed([&] {
      for (const std::string& path : moving)
        fs::rename(path, out + "/" + fs::path(path).filename().string());
    });
    moveRatios.push_back(moveRun / renames);
    cliMoveRatios.push_back(cliMove / renames);
    handOverShares.push_back((moveRun - alone) / moveRun);
    std::printf(
        "pair %d: copy %.2fs, kestrova-sort %.2fs, cp -r %.2fs; move %.3fs (%.0f photos/s), "
        "without hand-overs %.3fs, kestrova-sort %.3fs, renames %.3fs\n",
        pair + 1, run, cliCopy, cp, moveRun, count / moveRun, alone, cliMove, renames);
    fs::remove_all(out);
    fs::remove_all(card);
  }
  std::printf("copy, wizard / cp -r: %.2f, kestrova-sort / cp -r: %.2f (goal <= 1.3)\n",
              Median(copyRatios), Median(cliCopyRatios));
  std::printf(
      "move, wizard / rename loop: %.2f (goal <= 1.8), kestrova-sort / rename loop: %.2f "
      "(goal <= 1.6)\n",
      Median(moveRatios), Median(cliMoveRatios));
  std::printf("share of the wizard's move run spent on hand-overs: %.0f %% (medians of %d)\n",
              100 * Median(handOverShares), pairs);
  return 0;
}
