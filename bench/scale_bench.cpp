// kestrova-sort --dry-run over very many listed photos: hard links to a few hundred real
// photos, in folders of 1,000. Two trees of the same photos and dates: one where every name
// is distinct, one where each name occurs 1,000 times and all its photos land in one
// target folder (the numbering's worst case). Prints the time of each, their ratio, and
// the peak memory per listed photo over a run of ten photos.
//
//   scale_bench [PHOTOS]   default 100000; a multiple of 1000

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "support/jpeg_fixture.h"

namespace {

constexpr int kPerFolder = 1000;
constexpr int kDistinctPhotos = 365;  // one a day: a year of target folders

struct RunFigures {
  double seconds = 0;
  long peakKilobytes = 0;
  int exitCode = -1;
};

// kestrova-sort --dry-run --quiet SOURCE DESTINATION, its report thrown away.
RunFigures DryRun(const std::string& source, const std::string& destination) {
  std::vector<std::string> words = {KESTROVA_SORT_PATH, "--dry-run", "--quiet", source,
                                    destination};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  RunFigures figures;
  pid_t child = 0;
  figures.seconds = kestrova::bench::Seconds([&] {
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) return;
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) == child) {
      figures.peakKilobytes = usage.ru_maxrss;
      figures.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  });
  posix_spawn_file_actions_destroy(&actions);
  return figures;
}

// `photos` links below `root`, in folders of kPerFolder; link i shows photo i % kPerFolder
// % kDistinctPhotos, so that the j-th name of every folder has one date.
void MakeTree(const std::string& root, const std::vector<std::string>& originals, int photos,
              bool sameNames) {
  ::mkdir(root.c_str(), 0755);
  for (int i = 0; i < photos; ++i) {
    const std::string folder = root + "/" + std::to_string(i / kPerFolder);
    if (i % kPerFolder == 0) ::mkdir(folder.c_str(), 0755);
    const int j = i % kPerFolder;
    const std::string name =
        sameNames ? "image_" + std::to_string(j) : "IMG_" + std::to_string(1000000 + i);
    const std::string path = folder + "/" + name + ".jpg";
    if (::link(originals[static_cast<size_t>(j % kDistinctPhotos)].c_str(), path.c_str()) != 0) {
      std::perror(path.c_str());
      std::exit(1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int photos = argc > 1 ? std::atoi(argv[1]) : 100000;
  QTemporaryDir temp;
  const std::string root = temp.path().toStdString();
  std::vector<std::string> originals;
  ::mkdir((root + "/originals").c_str(), 0755);
  for (int day = 0; day < kDistinctPhotos; ++day) {
    kestrova::test::PhotoRecipe recipe;
    char date[32];
    std::snprintf(date, sizeof date, "2011:%02d:%02d 14:22:10", 1 + day / 31 % 12, 1 + day % 28);
    recipe.date_time_original = date;
    originals.push_back(root + "/originals/" + std::to_string(day) + ".jpg");
    kestrova::test::WriteFile(QString::fromStdString(originals.back()),
                              kestrova::test::MakePhoto(recipe));
  }
  std::printf("making two trees of %d photos...\n", photos);
  MakeTree(root + "/distinct", originals, photos, false);
  MakeTree(root + "/same", originals, photos, true);
  MakeTree(root + "/ten", originals, 10, false);

  DryRun(root + "/distinct", root + "/out");  // warms the cache
  const RunFigures tiny = DryRun(root + "/ten", root + "/out");
  const RunFigures distinct = DryRun(root + "/distinct", root + "/out");
  const RunFigures same = DryRun(root + "/same", root + "/out");
  for (const RunFigures* run : {&tiny, &distinct, &same}) {
    if (run->exitCode != 0) {
      std::fprintf(stderr, "a dry run ended with %d\n", run->exitCode);
      return 1;
    }
  }
  const auto perPhoto = [&](const RunFigures& run) {
    return static_cast<double>(run.peakKilobytes - tiny.peakKilobytes) * 1024 / photos;
  };
  std::printf("dry run, distinct names:      %7.2f s  %6.0f photos/s  %4.0f bytes per photo\n",
              distinct.seconds, photos / distinct.seconds, perPhoto(distinct));
  std::printf("dry run, 1,000 of each name:  %7.2f s  %6.0f photos/s  %4.0f bytes per photo\n",
              same.seconds, photos / same.seconds, perPhoto(same));
  std::printf("1,000 per name / distinct: %.2f (goal <= 1.5); memory goal <= 350 bytes per photo\n",
              same.seconds / distinct.seconds);
  return 0;
}
