#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>

#include <cstddef>
#include <cstdint>

#include "platform/surface/Surface.h"

// What the pixel benchmarks share: a page of noise and the megapixels-per-second counter.
namespace benchpages {

// A width x height page of pseudo-random pixels, the same on every run.
inline tk::Bitmap32 NoisePage(int width, int height) {
  tk::Bitmap32 page;
  page.Allocate(width, height);
  uint32_t seed = 1;
  uint32_t* pixels = page.Data();
  for (size_t i = 0; i < page.PixelCount(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    pixels[i] = seed >> 8;
  }
  return page;
}

// Reports the megapixels of `width` x `height` handled per second.
inline void ReportMegapixels(benchmark::State& state, int width, int height) {
  state.counters["MP/s"] =
      benchmark::Counter(double(width) * height / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}

// Processor seconds of this process (all its threads) and of the programs it waited for: on a
// loaded machine the wall time is mostly waiting for a processor, so both are reported.
inline double ProcessorSeconds() {
  double seconds = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    seconds +=
        usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  }
  return seconds;
}

// Runs the rounds of a benchmark and reports their processor time (milliseconds per round) and the
// megapixels of a `width` x `height` page per second.
template <class Round>
void RunRounds(benchmark::State& state, int width, int height, Round round) {
  const double start = ProcessorSeconds();
  for (auto _ : state) round();
  state.counters["cpu_ms"] = (ProcessorSeconds() - start) * 1000 / std::max<int64_t>(1, state.iterations());
  ReportMegapixels(state, width, height);
}

}  // namespace benchpages
