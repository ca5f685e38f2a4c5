// Photos per second of PhotoReader::ReadFile over a folder of generated camera-like
// photos, against two baselines over the same files in the same run: opening each file
// and reading its first 64 KiB, and jhead (when installed) run as one process over many
// files. Warm cache, one thread. Then the memory after 100,000 reads, and the CPU time of
// the slowest headers the reader has to survive.
//
//   reader_bench [SMALL_PHOTOS [LARGE_PHOTOS]]     (default 20000 of ~50 KB, 2000 of ~3 MB)
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/readers/photo_metadata_reader.h"
#include "platform/path_codec.h"
#include "platform/unique_fd.h"
#include "support/jpeg_fixture.h"

namespace kestrova {
namespace {

using Clock = std::chrono::steady_clock;

// The clock is monotonic, so a change of the system time during a pass cannot distort the result.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Counts only the time this thread spent on a processor, so waiting for other processes does not
// add to it. The value is meaningful only as a difference between two calls.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The resident memory of this process, taken from Linux's /proc, or -1 when the line is not found.
long RssKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The 6 skips "VmRSS:"; strtol then passes over the blanks and stops before the unit.
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Writes `count` photos and returns their paths in order. The prefix keeps sets apart that share a
// folder, as the small and large ones do.
QStringList MakePhotos(const QString& folder, int count, int width, int height, size_t bytes,
                       const char* prefix) {
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    test::PhotoRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    char date[32];
    // Photo 100 gets "2012:05:17 04:40:01": year 10 + 2, month 1 + 4, day 1 + 16, hour 4, minute
    // 40, second 1. Days stop at 28, so every month accepts them.
    std::snprintf(date, sizeof date, "20%02d:%02d:%02d %02d:%02d:%02d", 10 + i % 14, 1 + i % 12,
                  1 + i % 28, i % 24, i % 60, (i / 60) % 60);
    recipe.date_time_original = recipe.date_time = date;
    recipe.model = i % 2 == 0 ? "Canon EOS 5D Mark II" : "NIKON D750";
    recipe.make = i % 2 == 0 ? "Canon" : "NIKON CORPORATION";
    // Alternating the byte order along with the camera makes each pass read both little-endian and
    // big-endian Exif.
    recipe.order = i % 2 == 0 ? test::ByteOrder::kLittle : test::ByteOrder::kBig;
    recipe.xmp = true;
    recipe.thumbnail_bytes = 12000;
    recipe.file_bytes = bytes;
    const QString path = folder + QString("/%1_%2.jpg").arg(prefix).arg(i, 5, 10, QChar('0'));
    test::WriteFile(path, test::MakePhoto(recipe));
    paths << path;
  }
  return paths;
}

// The best wall-clock and CPU seconds of one pass over several rounds. CPU time is that
// of this process, or of its finished child processes for jhead; on a busy machine it is
// the steadier figure.
struct Timing {
  // 1e300 means that no pass has succeeded yet; Compare tests for it before printing the jhead
  // line. The two minima are kept separately and may come from different rounds.
  double wall = 1e300;
  double cpu = 1e300;
};

// User plus system time so far. For RUSAGE_CHILDREN the kernel adds a child only once it has ended
// and been waited for, so a pass must wait for its processes before it returns.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs `pass` once and keeps its times if they beat the earlier ones. A pass that returns false
// leaves `timing` as it was, so a failed run never counts as a fast one.
template <typename Pass>
void Measure(Timing& timing, int who, Pass pass) {
  const double cpu = CpuSeconds(who);
  const auto start = Clock::now();
  if (!pass()) return;
  timing.wall = std::min(timing.wall, SecondsSince(start));
  timing.cpu = std::min(timing.cpu, CpuSeconds(who) - cpu);
}

// The bare baseline: open, read the first 64 KiB, close.
bool BareRead(const std::vector<std::string>& natives) {
  // Static, so the 64 KiB stay off the stack and are reused by every pass. Two threads could not
  // share this function.
  static std::array<char, 65536> buffer;
  for (const std::string& path : natives) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // An empty file also ends the benchmark, because read() then returns 0.
    if (!fd || ::read(fd.Get(), buffer.data(), buffer.size()) <= 0) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      std::exit(1);
    }
  }
  return true;
}

bool ReaderPass(PhotoReader& io, const QStringList& paths) {
  for (const QString& path : paths) {
    const PhotoFacts facts = io.ReadFile(path);
    // Every generated photo carries a date, so a missing one means the read failed. Stopping here
    // keeps a reader that gives up early from scoring as a fast one.
    if (facts.FileType != 3 || facts.Taken.empty()) {
      std::fprintf(stderr, "not read: %s\n", qPrintable(path));
      std::exit(1);
    }
  }
  return true;
}

// jhead over all files, in as few processes as the command line allows.
bool JheadPass(const QString& jhead, const QStringList& paths) {
  // 20,000 photos take five processes and 2,000 take one. mid() shortens the last batch, so 4,500
  // paths split into 4,000 and 500.
  constexpr qsizetype kFilesPerProcess = 4000;
  for (qsizetype first = 0; first < paths.size(); first += kFilesPerProcess) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(jhead, paths.mid(first, kFilesPerProcess));
    // The -1 lifts the time limit; with the default of 30 seconds a long batch would be reported
    // as a failure.
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
      std::fprintf(stderr, "jhead failed\n");
      return false;
    }
  }
  return true;
}

void Compare(const char* title, const QStringList& paths, const QString& jhead) {
  constexpr int kRounds = 5;
  std::vector<std::string> natives;
  // Converted ahead of the timing, so the bare read pays for nothing but its system calls and
  // loop.
  for (const QString& path : paths) natives.push_back(PathToNative(path));
  // One reader serves all rounds, so constructing it is not part of any measurement.
  PhotoReader io;
  BareRead(natives);  // warm the cache
  Timing bare;
  Timing ours;
  Timing theirs;
  // Rounds alternate the three, so that a busy spell of the machine hits them alike.
  for (int round = 0; round < kRounds; ++round) {
    Measure(bare, RUSAGE_SELF, [&] { return BareRead(natives); });
    Measure(ours, RUSAGE_SELF, [&] { return ReaderPass(io, paths); });
    // jhead works in child processes, whose CPU time RUSAGE_SELF would not show.
    if (!jhead.isEmpty()) Measure(theirs, RUSAGE_CHILDREN, [&] { return JheadPass(jhead, paths); });
  }
  const double n = static_cast<double>(paths.size());
  std::printf("%s, %d photos, warm cache, one thread (photos/s by wall clock | by CPU time):\n",
              title, static_cast<int>(paths.size()));
  std::printf("  bare open + 64 KiB read : %8.0f | %8.0f\n", n / bare.wall, n / bare.cpu);
  // These factors compare times, so lower is better: 0.6 s against 0.4 s for the bare read prints
  // x1.50.
  std::printf(
      "  ReadFile                : %8.0f | %8.0f   time x%.2f | x%.2f the bare read "
      "(goal <= 2)\n",
      n / ours.wall, n / ours.cpu, ours.wall / bare.wall, ours.cpu / bare.cpu);
  if (jhead.isEmpty()) {
    std::printf("  jhead                   : not installed, skipped\n");
  } else if (theirs.wall < 1e300) {
    // Here the division is turned round to compare rates, so higher is better: jhead at 1.2 s
    // against 0.6 s prints x2.00. The line is left out when every jhead pass failed.
    std::printf(
        "  jhead                   : %8.0f | %8.0f   ReadFile x%.2f | x%.2f its "
        "rate (goal >= 1)\n",
        n / theirs.wall, n / theirs.cpu, theirs.wall / ours.wall, theirs.cpu / ours.cpu);
  }
}

// `paths` must not be empty, for front() and for the modulo below.
void MemoryOverManyReads(const QStringList& paths) {
  constexpr int kReads = 100000;
  PhotoReader io;
  // One read before the baseline, so that what the first read allocates once does not look like
  // growth.
  io.ReadFile(paths.front());
  const long before = RssKiB();
  // With the default 22,000 photos this is four full passes and 12,000 reads more.
  for (int i = 0; i < kReads; ++i) io.ReadFile(paths[i % paths.size()]);
  const long after = RssKiB();
  std::printf("Memory: RSS %ld KiB before and %ld KiB after %d reads (%+ld KiB)\n", before, after,
              kReads, after - before);
}

// Reserves the full size first, so millions of small appends do not keep moving a growing buffer.
std::string Repeated(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// CPU time of reading headers built to be slow; the bound for any file is 50 ms.
void SlowestHeaders() {
  const std::string jpeg = test::MakeJpeg(64, 48);
  // A minimal Exif block holding only the camera model "M". It goes ahead of the slow bytes, so
  // the model printed for each case shows whether the reader still delivered it.
  const std::string exif =
      test::ExifSegment(test::BuildTiff({.ifd0 = {test::TiffEntry::Text(0x0110, "M")}}));
  // Start of the quantisation table segment. The 69 bytes taken from here are marker (2), length
  // (2), table id (1) and 64 values, so 400,000 of them make 27.6 MB.
  const size_t dqt_at = test::FindSegment(jpeg, 0xDB);
  // The payload of 65533 is the largest a segment can hold, since its 16-bit length also counts
  // its own two bytes. The FF 00 pair needs an explicit length, because a plain C string would end
  // at the zero byte.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"60,000 empty COM markers", Repeated(test::Segment(0xFE, ""), 60000)},
      {"4,000,000 empty COM markers", Repeated(test::Segment(0xFE, ""), 4000000)},
      {"32 MiB of stray bytes", std::string(size_t{32} << 20, 'x')},
      {"32 MiB of FF 00 pairs", Repeated(std::string("\xFF\x00", 2), size_t{16} << 20)},
      {"32 MiB of restart markers", Repeated("\xFF\xD0", size_t{16} << 20)},
      {"400,000 quantisation tables", Repeated(jpeg.substr(dqt_at, 69), 400000)},
      {"512 APP2 markers of 64 KiB", Repeated(test::Segment(0xE2, std::string(65533, 'i')), 512)},
  };
  std::printf("Slowest headers (CPU ms per read, bound 50):\n");
  PhotoReader io;
  for (const auto& c : cases) {
    // Assembled once outside the timing, and read from memory, so neither the building nor the
    // disk enters the figure.
    const std::string photo = test::InsertAfterSoi(jpeg, exif + c.bytes);
    double ms = 1e300;
    PhotoFacts facts;
    // The least of three runs counts, which filters out interruptions; the facts printed are those
    // of the last run.
    for (int run = 0; run < 3; ++run) {
      const double start = ThreadCpuMs();
      facts = io.ReadBuffer(photo, "slow.jpg");
      ms = std::min(ms, ThreadCpuMs() - start);
    }
    std::printf("  %-30s %7.2f ms  (FileType %d, model \"%s\")\n", c.what, ms, facts.FileType,
                facts.CameraModel.c_str());
  }
}

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
  using namespace kestrova;
  const int small_count = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int large_count = argc > 2 ? std::atoi(argv[2]) : 2000;
  QTemporaryDir folder;
  // At least one small photo is needed, because the memory test reads the first path. Zero large
  // photos is allowed and skips their comparison.
  if (!folder.isValid() || small_count < 1 || large_count < 0) {
    std::fprintf(stderr, "usage: %s [SMALL_PHOTOS [LARGE_PHOTOS]]\n", argv[0]);
    return 2;
  }
  const auto start = Clock::now();
  const QStringList small =
      MakePhotos(folder.path(), small_count, 640, 480, size_t{50} * 1000, "small");
  const QStringList large =
      MakePhotos(folder.path(), large_count, 4000, 3000, size_t{3000} * 1000, "large");
  std::printf(
      "Generated %d photos of ~50 KB and %d of ~3 MB in %.1f s (Exif with thumbnail, "
      "XMP)\n\n",
      small_count, large_count, SecondsSince(start));
  // Empty when jhead is not on the PATH, which Compare takes as the sign to skip it.
  const QString jhead = QStandardPaths::findExecutable("jhead");
  Compare("~50 KB photos", small, jhead);
  if (!large.isEmpty()) Compare("~3 MB photos", large, jhead);
  std::printf("\n");
  MemoryOverManyReads(small + large);
  std::printf("\n");
  SlowestHeaders();
  return 0;
}
