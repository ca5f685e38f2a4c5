#pragma once

#include <QString>
#include <cstdio>
#include <memory>

#include "engine/photo_step.h"

namespace kestrova {

// What a run did, for the summary.
struct RunCounts {
  int Found = 0;
  int Sorted = 0;     // into the folders of the pattern
  int NotSorted = 0;  // into "Not Sorted", for want of a usable date
  int Failed = 0;
  int NotHandled = 0;  // left alone after a stop
  bool Stopped = false;
  bool NoExifReport = false;  // the job's NoExifReport has lines
  bool DryRun = false;
  bool Move = false;
};

// The report on standard output: one entry per photo as it is done, then the summary.
class Report {
 public:
  virtual ~Report() = default;
  virtual void Photo(const QString& source, const PhotoStepResult& result) = 0;
  virtual void Summary(const RunCounts& counts, const QString& destination) = 0;
};

// "SOURCE -> TARGET" or "SOURCE: failed: REASON" lines, then the summary line.
std::unique_ptr<Report> MakeTextReport(std::FILE* out);
// {"photos":[...],"summary":{...}}, one photo to a line, written as the run goes.
std::unique_ptr<Report> MakeJsonReport(std::FILE* out);

}  // namespace kestrova
