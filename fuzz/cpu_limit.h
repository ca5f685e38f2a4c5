#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kestrova::fuzz {

inline double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Every input must be read within 50 ms of CPU time (KESTROVA_FUZZ_CPU_MS overrides it).
// libFuzzer's own -timeout counts whole seconds, so the target measures each input and
// aborts on a slow one, which libFuzzer then keeps like a crash. The reader is
// deterministic, so an input over the limit is measured twice more and judged by its
// fastest run: a page-fault storm or a busy machine does not count against it.
template <typename Read>
void ReadWithinCpuLimit(Read read) {
  static const double limit = [] {
    const char* text = std::getenv("KESTROVA_FUZZ_CPU_MS");
    return text != nullptr ? std::atof(text) : 50.0;
  }();
  double fastest = 1e300;
  for (int run = 0; run < 3 && fastest > limit; ++run) {
    const double start = ThreadCpuMs();
    read();
    fastest = std::min(fastest, ThreadCpuMs() - start);
  }
  if (fastest > limit) {
    std::fprintf(stderr, "Slow input: %.1f ms of CPU time (limit %.0f ms)\n", fastest, limit);
    std::abort();
  }
}

}  // namespace kestrova::fuzz
