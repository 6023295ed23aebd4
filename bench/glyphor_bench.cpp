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

}  // namespace

BENCHMARK_MAIN();
