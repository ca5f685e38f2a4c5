// kestrova-sort --dry-run over 100,000 listed photos that all carry a position (hard
// links to a few hundred real photos in 40 cities of six continents, in folders of
// 1,000): "Year/Country/City/" against "Year/Month/". Each is run twice, in turn, after a
// run that warms the cache; the faster of each counts. Prints both times and their ratio.
//
//   place_bench [PHOTOS]   default 100000; a multiple of 1000

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "support/jpeg_fixture.h"

namespace {

// Photo number i goes into the folder named i / kPerFolder, so photo 2500 lands in folder 2 and
// 100,000 photos fill folders 0 to 99.
constexpr int kPerFolder = 1000;
// With 100,000 photos each original gets 273 or 274 links. File systems cap the links to one file,
// so far fewer originals could make link() fail.
constexpr int kDistinctPhotos = 365;

struct Spot {
  double latitude;
  double longitude;
};

// Squares and streets of 40 cities, and a few places far from any.
constexpr Spot kSpots[] = {
    {38.7075, -9.1364},   {48.8656, 2.3212},    {40.4169, -3.7035},   {41.8960, 12.4823},
    {48.2085, 16.3731},   {52.5219, 13.4132},   {50.0875, 14.4213},   {51.5007, -0.1246},
    {59.3293, 18.0686},   {60.1699, 24.9384},   {35.6812, 139.7671},  {34.6937, 135.5023},
    {37.5665, 126.9780},  {39.9042, 116.4074},  {22.3193, 114.1694},  {1.2834, 103.8607},
    {13.7563, 100.5018},  {28.6139, 77.2090},   {19.0760, 72.8777},   {25.2048, 55.2708},
    {30.0444, 31.2357},   {-33.9249, 18.4241},  {-1.2921, 36.8219},   {6.5244, 3.3792},
    {-33.8688, 151.2093}, {-37.8136, 144.9631}, {-36.8485, 174.7633}, {40.7580, -73.9855},
    {34.0522, -118.2437}, {41.8781, -87.6298},  {49.2827, -123.1207}, {19.4326, -99.1332},
    {-22.9519, -43.2105}, {-34.6083, -58.3712}, {-12.0464, -77.0428}, {4.7110, -74.0721},
    {64.1466, -21.9426},  {30.0, -40.0},        {20.0, 50.5},         {-75.0, 0.0}};

// Times one whole dry run as a child process, from the spawn to the end of the wait. A run that
// fails ends the benchmark, since its short time would otherwise win the minimum in main.
double RunSeconds(const std::string& folders, const std::string& source,
                  const std::string& destination) {
  // argv points into these strings, so `words` must neither grow nor go out of scope before the
  // child is spawned.
  std::vector<std::string> words = {
      KESTROVA_SORT_PATH, "--dry-run", "--quiet", "--folders", folders, source, destination};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only stdout is discarded; the child's stderr stays visible, so a failed run can explain
  // itself.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Stays -1 when the spawn fails or a signal ends the child, so both count as failures below.
  int exitCode = -1;
  const double seconds = kestrova::bench::Seconds([&] {
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) return;
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  });
  posix_spawn_file_actions_destroy(&actions);
  if (exitCode != 0) {
    std::fprintf(stderr, "a dry run with %s ended with %d\n", folders.c_str(), exitCode);
    std::exit(1);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int photos = argc > 1 ? std::atoi(argv[1]) : 100000;
  QTemporaryDir temp;
  const std::string root = temp.path().toStdString();
  std::vector<std::string> originals;
  ::mkdir((root + "/originals").c_str(), 0755);
  constexpr size_t kSpotCount = sizeof kSpots / sizeof kSpots[0];
  for (int day = 0; day < kDistinctPhotos; ++day) {
    kestrova::test::PhotoRecipe recipe;
    char date[32];
    // Day 100 gives month 1 + 3 and day 1 + 16, so "2011:04:17". Days stop at 28, which makes the
    // date valid in every month.
    std::snprintf(date, sizeof date, "2011:%02d:%02d 14:22:10", 1 + day / 31 % 12, 1 + day % 28);
    recipe.date_time_original = date;
    // A spot returns every 40 photos: photos 1, 41 and 81 share one. Their latitude shifts are
    // 0.001, 0.006 and 0.004, while the longitude shift stays 0.001 because 40 is a multiple of 5.
    const Spot& spot = kSpots[static_cast<size_t>(day) % kSpotCount];
    // A little apart, as photos of one day are.
    recipe.gps = kestrova::test::GpsEntries(spot.latitude + (day % 7) * 0.001,
                                            spot.longitude - (day % 5) * 0.001);
    originals.push_back(root + "/originals/" + std::to_string(day) + ".jpg");
    kestrova::test::WriteFile(QString::fromStdString(originals.back()),
                              kestrova::test::MakePhoto(recipe));
  }
  std::printf("making a tree of %d photos with positions...\n", photos);
  const std::string source = root + "/photos";
  ::mkdir(source.c_str(), 0755);
  // Links add names without copying photo data, so the tree is quick to make and small on disk.
  // link() needs both names on one file system, which holds as both folders lie under `root`.
  for (int i = 0; i < photos; ++i) {
    const std::string folder = source + "/" + std::to_string(i / kPerFolder);
    // The first photo of each thousand makes the folder, before any link into it.
    if (i % kPerFolder == 0) ::mkdir(folder.c_str(), 0755);
    // The offset keeps the numbers at seven digits: photo 0 is IMG_1000000 and photo 99,999 is
    // IMG_1099999.
    const std::string path = folder + "/IMG_" + std::to_string(1000000 + i) + ".jpg";
    if (::link(originals[static_cast<size_t>(i % kDistinctPhotos)].c_str(), path.c_str()) != 0) {
      std::perror(path.c_str());
      return 1;
    }
  }

  const std::string out = root + "/out";
  RunSeconds("Year/Month/", source, out);  // warms the cache
  // Larger than any real run, so the first measurement replaces it.
  double month = 1e9;
  double place = 1e9;
  // The patterns take turns within a round, so a slow spell is less likely to fall on one of them
  // alone.
  for (int round = 0; round < 2; ++round) {
    month = std::min(month, RunSeconds("Year/Month/", source, out));
    place = std::min(place, RunSeconds("Year/Country/City/", source, out));
  }
  std::printf("dry run, Year/Month/:         %7.2f s  %6.0f photos/s\n", month, photos / month);
  std::printf("dry run, Year/Country/City/:  %7.2f s  %6.0f photos/s\n", place, photos / place);
  // 2.2 s against 2.0 s prints 1.100, just at the goal. The goal is only printed and does not
  // change the exit code.
  std::printf("Year/Country/City/ / Year/Month/: %.3f (goal <= 1.1)\n", place / month);
  return 0;
}
