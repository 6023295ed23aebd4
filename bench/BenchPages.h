#pragma once

#include <benchmark/benchmark.h>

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

}  // namespace benchpages
