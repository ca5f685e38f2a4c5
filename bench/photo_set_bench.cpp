// Writes a set of camera-like test photos for the bench scripts (kill_anytime.sh):
//   photo_set_bench FOLDER COUNT [BYTES]
// COUNT photos in two camera folders, each padded to BYTES (default 20000); their EXIF
// dates, spread over a month, are all different, and so are their bytes.
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/jpeg_fixture.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: photo_set_bench FOLDER COUNT [BYTES]\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int count = std::atoi(argv[2]);
  const size_t bytes = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 20000;
  for (int i = 0; i < count; ++i) {
    char date[32];
    std::snprintf(date, sizeof date, "2011:05:%02d %02d:%02d:%02d", 1 + i % 28, i / 3600 % 24,
                  i / 60 % 60, i % 60);
    const QString camera = folder + (i % 2 == 0 ? "/DCIM/100CANON" : "/DCIM/101CANON");
    QDir().mkpath(camera);
    const std::string photo = kestrova::test::MakePhoto(
        {.date_time_original = date, .date_time = date, .file_bytes = bytes});
    kestrova::test::WriteFile(camera + QString::asprintf("/IMG_%05d.JPG", i), photo);
  }
  std::printf("%d photos written to %s\n", count, argv[1]);
  return 0;
}
