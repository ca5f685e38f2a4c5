#pragma once

#include <chrono>
#include <string>

namespace kestrova {

// A one-line progress bar on a terminal: photos done, photos per second and time left.
// Redrawn at most ten times a second, and at once after Erase.
class ProgressBar {
 public:
  explicit ProgressBar(int fd) : fd_(fd) {}
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar() { Erase(); }

  // While the sources are searched.
  void Searching(int found);
  // While the destination's files are read for its index.
  void ReadingDestination(int done, int total);
  // When the run starts, after the search.
  void Start(int total);
  void Done(int done);
  // Takes the bar off the screen, e.g. before a report line goes to the same terminal.
  void Erase();

 private:
  bool Due();
  void Draw(const std::string& line);
  int Columns() const;

  int fd_;
  int total_ = 0;
  bool shown_ = false;
  std::chrono::steady_clock::time_point started_{};
  std::chrono::steady_clock::time_point drawn_{};
};

}  // namespace kestrova
