// Timing helpers shared by the benchmarks that compare runs pair by pair.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace kestrova::bench {

inline double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The seconds of `a` and of `b`, `a` timed first in even pairs and second in odd ones, so
// that neither side always meets the disk second.
inline std::pair<double, double> AlternatedPair(int pair, const std::function<double()>& a,
                                                const std::function<double()>& b) {
  if (pair % 2 == 0) {
    const double first = a();
    return {first, b()};
  }
  const double first = b();
  return {a(), first};
}

// The median, not the mean: one disk hiccup must not move the figure.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace kestrova::bench
