/*
 * Keeps one status line current on a terminal by returning to its start and writing over it.
 * Searching, ReadingDestination and Done ask Due whether a redraw is allowed, then pass their text
 * to Draw. The flag shown_ links them: Draw sets it, Erase and Start clear it, and while it is
 * false Due lets the next draw through at once. Start must come before Done, which needs its total
 * and start time.
 */
#include "cli/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/output_text.h"

namespace kestrova {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

// Rounded to whole seconds: 75.4 gives "1:15" and 3725 gives "1:02:05".
std::string Duration(double seconds) {
  const long long whole = std::llround(seconds);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

void WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) return;  // a bar that cannot be drawn is not worth stopping for
    written += static_cast<size_t>(n);
  }
}

}  // namespace

int ProgressBar::Columns() const {
  winsize size{};
  if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// A true answer also restarts the interval, so ask only when about to draw.
bool ProgressBar::Due() {
  const Clock::time_point now = Clock::now();
  if (shown_ && now - drawn_ < kRedrawEvery) return false;
  drawn_ = now;
  return true;
}

void ProgressBar::Draw(const std::string& line) {
  // The whole line in one write, cut to the terminal so that it never wraps.
  const size_t width = static_cast<size_t>(std::max(Columns() - 1, 1));
  std::string out = "\r";
  out.append(line, 0, width);
  // Clears what a longer earlier line left to the right.
  out += "\x1b[K";
  WriteAll(fd_, out);
  shown_ = true;
}

void ProgressBar::Searching(int found) {
  if (!Due()) return;
  Draw(Printable(QCoreApplication::translate("kestrova-sort", "Searching... %1 found").arg(found)));
}

void ProgressBar::ReadingDestination(int done, int total) {
  // The last count is drawn even when it comes too soon.
  if (!Due() && done < total) return;
  Draw(Printable(QCoreApplication::translate("kestrova-sort", "Reading the destination: %1 of %2")
                     .arg(done)
                     .arg(total)));
}

void ProgressBar::Start(int total) {
  total_ = total;
  started_ = Clock::now();
  shown_ = false;
  Done(0);
}

void ProgressBar::Done(int done) {
  if (!Due()) return;
  const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
  const double rate = seconds > 0 ? done / seconds : 0;
  std::string status =
      Printable(QCoreApplication::translate("kestrova-sort", "%1/%2 photos").arg(done).arg(total_));
  if (done > 0 && rate > 0) {
    char speed[32];
    std::snprintf(speed, sizeof speed, "  %.1f/s", rate);
    status += speed;
    // The average rate since Start gives the time left: 50 of 200 in 10 s is 5.0/s, so 150 more
    // take "0:30".
    status += "  " + Printable(QCoreApplication::translate("kestrova-sort", "%1 left")
                                   .arg(QString::fromStdString(Duration((total_ - done) / rate))));
  }
  // With 60 columns and a status of 30, the bar gets 25; its brackets and spaces add 4, making 59,
  // the most Draw lets through.
  const int barWidth = std::clamp(Columns() - 3 - static_cast<int>(status.size()) - 2, 10, 40);
  const int filled = total_ > 0 ? barWidth * done / total_ : barWidth;
  std::string line = "[";
  line.append(static_cast<size_t>(filled), '#');
  line.append(static_cast<size_t>(barWidth - filled), '-');
  line += "]  ";
  Draw(line + status);
}

void ProgressBar::Erase() {
  if (!shown_) return;
  WriteAll(fd_, "\r\x1b[K");
  shown_ = false;
}

}  // namespace kestrova
