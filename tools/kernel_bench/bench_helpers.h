#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

// What every kernel benchmark of this folder uses.
namespace bench {

// Reproducible values spread evenly over [lo, hi).
template <typename T> std::vector<T> noise(size_t count, double lo, double hi) {
  std::mt19937 gen(42);
  std::uniform_real_distribution<double> dist(lo, hi);
  std::vector<T> values(count);
  for (T &v : values)
    v = T(dist(gen));
  return values;
}

// Reports the time per sample of `samples` samples an iteration.
inline void perSample(benchmark::State &state, int64_t samples) {
  state.counters["per_sample"] =
      benchmark::Counter(double(samples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace bench
