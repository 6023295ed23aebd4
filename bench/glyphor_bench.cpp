// The calibration the program asks for (3 levels in sub-cells 0-3 and 12-14, 4 in 4-11, offsets
// 90, 13 colours), beside a reference that allocates and marks the two caches the plain way: the
// character cache filled with 1 and the colour cache with 255. Each reports the process's
// resident memory while it holds its caches and after it has released them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "glyphor/ReferenceConvert.h"
#include "libs/glyphor/State.h"
#include "libs/glyphor/glyphor.h"

namespace {

constexpr size_t kCharCacheBytes = 143327232;  // 3^7 x 4^8
constexpr size_t kColourCacheBytes = size_t{1} << 24;

struct ProgramCalibration {
  int32_t numDiv[GLYPHOR_SUBCELLS];
  int32_t offsetDiv[GLYPHOR_SUBCELLS];
  int32_t palette[13] = {0x000000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFF0000, 0x00FF00, 0x0000FF,
                         0x0080FF, 0x8000FF, 0x80FF00, 0xFF8000, 0x00FF80, 0xFF0080};
  ProgramCalibration() {
    for (int32_t k = 0; k < GLYPHOR_SUBCELLS; ++k) {
      numDiv[k] = (k >= 4 && k <= 11) ? 4 : 3;
      offsetDiv[k] = 90;
    }
  }
};

double ResidentMiB() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void ReportMemory(benchmark::State& state, double held, double released) {
  state.counters["RSS_held_MiB"] = held;
  state.counters["RSS_released_MiB"] = released;
}

void BM_CalibrateDefaultChars(benchmark::State& state) {
  const ProgramCalibration c;
  for (auto _ : state) {
    if (glyphor_CalibrateDefaultChars(c.numDiv, c.offsetDiv, 13, c.palette, 1) != 1) {
      state.SkipWithError("calibration failed");
      return;
    }
  }
  const double held = ResidentMiB();
  glyphor_Unload();
  ReportMemory(state, held, ResidentMiB());
}
BENCHMARK(BM_CalibrateDefaultChars)->Unit(benchmark::kMillisecond);

// What a calibration costs when both caches are allocated and every entry marked at once.
void BM_PlainCachesReference(benchmark::State& state) {
  std::unique_ptr<uint8_t[]> chars;
  std::unique_ptr<uint8_t[]> colours;
  for (auto _ : state) {
    chars.reset();
    chars.reset(new uint8_t[kCharCacheBytes]);
    std::memset(chars.get(), 1, kCharCacheBytes);
    colours.reset();
    colours.reset(new uint8_t[kColourCacheBytes]);
    std::memset(colours.get(), 255, kColourCacheBytes);
    benchmark::DoNotOptimize(chars.get());
    benchmark::DoNotOptimize(colours.get());
    benchmark::ClobberMemory();
  }
  const double held = ResidentMiB();
  chars.reset();
  colours.reset();
  ReportMemory(state, held, ResidentMiB());
}
BENCHMARK(BM_PlainCachesReference)->Unit(benchmark::kMillisecond);

// A sampling buffer for a grid: gradients with a little texture, so that cells differ.
struct Sampling {
  int32_t columns, rows;
  std::vector<int32_t> pixels;
  std::vector<int32_t> colours, indexes, chars;
  Sampling(int32_t c, int32_t r)
      : columns(c),
        rows(r),
        pixels(static_cast<size_t>(c) * 3 * static_cast<size_t>(r) * 5),
        colours(static_cast<size_t>(c) * static_cast<size_t>(r)),
        indexes(colours.size()),
        chars(colours.size()) {
    const int32_t width = c * 3;
    const int32_t height = r * 5;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const int32_t red = x * 255 / width;
        const int32_t green = y * 255 / height;
        const int32_t blue = ((x * 7) ^ (y * 13)) & 0xFF;
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            (red << 16) | (green << 8) | blue;
      }
    }
  }
  glyphor_convert_params Params(bool colour) {
    glyphor_convert_params p{};
    p.l_guard = GLYPHOR_GUARD;
    p.l_width = columns * 3;
    p.l_height = rows * 5;
    p.pl_pixels = pixels.data();
    p.d_grey_floor = 150;
    p.d_low_fraction = 0.25;
    p.d_high_fraction = 0.25;
    p.d_max_gain = 1.3;
    p.d_contrast = 1.5;
    p.l_use_colours = colour ? 1 : 0;
    p.l_columns = columns;
    p.l_rows = rows;
    p.pl_out_colors = colours.data();
    p.pl_out_color_index = indexes.data();
    p.pl_out_chars = chars.data();
    return p;
  }
};

bool Calibrate() {
  const ProgramCalibration c;
  return glyphor_CalibrateDefaultChars(c.numDiv, c.offsetDiv, 13, c.palette, 1) == 1;
}

// The first conversion after a calibration: every cache entry it needs is searched.
void BM_ConvertCold(benchmark::State& state) {
  Sampling sampling(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    const bool calibrated = Calibrate();
    state.ResumeTiming();
    if (!calibrated || glyphor_Convert(sampling.Params(true)) != 1) {
      state.SkipWithError("conversion failed");
      return;
    }
  }
  glyphor_Unload();
}

// Later conversions of the same picture: look-ups only.
void BM_ConvertWarm(benchmark::State& state) {
  Sampling sampling(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  if (!Calibrate() || glyphor_Convert(sampling.Params(true)) != 1) {
    state.SkipWithError("conversion failed");
    return;
  }
  for (auto _ : state) glyphor_Convert(sampling.Params(true));
  glyphor_Unload();
}

// The same conversion with every search made afresh and whole planes, as written out plainly.
void BM_ConvertCachelessReference(benchmark::State& state) {
  Sampling sampling(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  if (!Calibrate()) {
    state.SkipWithError("calibration failed");
    return;
  }
  const glyphor_convert_params p = sampling.Params(true);
  for (auto _ : state) {
    glyphortest::Reference r = glyphor::TheState().Inspect(
        [&p](const glyphor::Calibration* c) { return glyphortest::ReferenceConvert(*c, p); });
    benchmark::DoNotOptimize(r.chars.data());
  }
  glyphor_Unload();
}

// The grids of a 1920 x 1080 picture on a 1920 x 1080 screen with 8 x 16, about 5 x 9 and about
// 13 x 24 pixel cells.
void Grids(benchmark::internal::Benchmark* b) {
  b->Args({240, 68})->Args({384, 120})->Args({148, 45})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ConvertCold)->Apply(Grids);
BENCHMARK(BM_ConvertWarm)->Apply(Grids);
BENCHMARK(BM_ConvertCachelessReference)->Apply(Grids);

}  // namespace

BENCHMARK_MAIN();
