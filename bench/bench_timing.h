// Timing helpers shared by the benchmarks that compare runs pair by pair.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace kestrova::bench {

inline double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median, not the mean: one disk hiccup must not move the figure.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace kestrova::bench
