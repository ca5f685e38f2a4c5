#include "engine/sorting_thread.h"

#include <cstdint>
#include <exception>

#include "engine/image_en_io.h"
#include "engine/wait_for_owner_call.h"
#include "job/sort_job.h"

namespace kestrova {

TSortingThread::TSortingThread(SortJob& job, TImageEnIO& reader, PhotoStepFunction step,
                               SortRunHost& host)
    : job_(job), reader_(reader), step_(std::move(step)), host_(host) {
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

int TSortingThread::ProgressFor(int i, int n) {
  const int64_t numerator = static_cast<int64_t>(i) * 100;
  const int64_t denominator = n - 1;
  int64_t quotient = numerator / denominator;
  const int64_t twiceRemainder = 2 * (numerator % denominator);
  if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0)) {
    ++quotient;
  }
  return static_cast<int>(quotient);
}

void TSortingThread::run() { Execute(); }

void TSortingThread::Execute() {
  RunSummary summary;
  summary.copied = job_.CopyFiles;
  const int n = static_cast<int>(job_.PhotoPaths.size());
  int i = 0;
  try {
    for (; i < n; ++i) {
      if (job_.StopRequested) continue;
      reader_.ParamsFromFile(job_.PhotoPaths.at(i));
      job_.KeepFileName = false;
      if (!step_(i)) ++summary.failed;
      if (n > 1) job_.ProgressPercent = ProgressFor(i, n);
      SetProgress(i + 1);
    }
  } catch (const std::exception&) {
    // An error inside a photo's step ends the loop; the run still ends as usual. The
    // photo in hand and those after it stay where they are, and the user is told so.
    summary.failed += n - i;
  }
  summary.noExif = !job_.NoExifReport.isEmpty();
  SortingCompleteProc(summary);
}

void TSortingThread::SetProgress(int sortedCount) {
  const int percent = job_.PhotoPaths.size() > 1 ? job_.ProgressPercent : -1;
  OnMainThread([this, sortedCount, percent] { host_.ShowProgress(sortedCount, percent); });
}

void TSortingThread::SortingCompleteProc(const RunSummary& summary) {
  OnMainThread([this, summary] { host_.FinishRun(summary); });
}

void TSortingThread::OnMainThread(const std::function<void()>& call) {
  WaitForOwnerCall(host_, call);
}

}  // namespace kestrova
