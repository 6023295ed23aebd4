// The page filters on a 24-megapixel scanned page with the heaviest settings (margin crop, levels 3,
// contrast 3, sharpen "0" at radius 3, saturation 8): ApplyImageFilters on a cache box beside the
// same library calls made directly on surfaces made once, and one plain copy of the page (the pass
// the routine's own work may add). bench/tintrel-vips puts the vips chain beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ScannedPage.h"
#include "core/modMainStartState.h"
#include "imaging/PageFilterArguments.h"
#include "imaging/modVisualFunctions.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Toolkit.h"

namespace {

constexpr int32_t kWidth = benchpages::kScannedWidth;
constexpr int32_t kHeight = benchpages::kScannedHeight;
constexpr size_t kPixels = static_cast<size_t>(kWidth) * kHeight;

void HeaviestSettings() {
  auto& config = modMainStart::AppConfig;
  for (auto [slot, value] :
       {std::pair{290, "1"}, {232, "1"}, {87, "3"}, {88, "3"}, {89, "0"}, {212, "5"}, {216, "8"}, {86, "1"}})
    config.Slot(slot) = value;
  modMainStart::PaletteMode = 0;
}

const tk::PictureRef& PagePicture() {
  static const tk::PictureRef picture = [] {
    const std::vector<int32_t>& page = benchpages::ScannedPage();
    return tk::MakePicture(tk::Bitmap32(kWidth, kHeight, std::vector<uint32_t>(page.begin(), page.end())));
  }();
  return picture;
}

class frmBench : public tk::Form {
 public:
  frmBench() : Form("frmBench") { pctCache.SetBorderStyle(0); }
  tk::PictureBox pctCache{this, "pctCache"};
};

void ReportMegapixels(benchmark::State& state) {
  state.counters["MP/s"] =
      benchmark::Counter(static_cast<double>(kPixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ApplyImageFilters(benchmark::State& state) {
  HeaviestSettings();
  tk::PictureBox& box = tk::FormOf<frmBench>().pctCache;
  PagePicture();  // made once, outside the timing
  for (auto _ : state) {
    // The page as the loader leaves it: the decoded picture, the box at its size.
    box.SetPicture(PagePicture());
    box.SetWidth(kWidth * 15.0);
    box.SetHeight(kHeight * 15.0);
    if (!modVisualFunctions::ApplyImageFilters(box, true)) state.SkipWithError("the filters failed");
    benchmark::DoNotOptimize(box.Picture().get());
  }
  ReportMegapixels(state);
}

// The crop and the fused normalisation, into `cropped` and `filtered`.
void CallDirectly(int32_t* cropped, int32_t* filtered) {
  platform::TintrelLibrary& tintrel = platform::Tintrel();
  const std::vector<int32_t>& page = benchpages::ScannedPage();
  const modVisualFunctions::CropArguments c = modVisualFunctions::CropArgumentsFor(kWidth, kHeight, true);
  int32_t w = 0, h = 0;
  tintrel.CropMarg(kWidth, kHeight, page.data(), c.startFraction, c.stepFraction, c.extraAttempts, c.blocksNeeded,
                   c.marginKept, c.shortSideFraction, c.longSideFraction, c.threshold, c.referenceFactor, &w, &h,
                   cropped);
  tintrel.NormalizeColorsBrightSaturationSmooth(0, 3, 1.35, w, h, 1.9, 0, 0.75, 0.16, 0.16, 1.8, w * h, cropped,
                                                filtered);
}

// Surfaces made once and reused: no memory is touched for the first time.
void BM_DirectCalls(benchmark::State& state) {
  tk::Bitmap32 cropped, filtered;
  cropped.Allocate(kWidth, kHeight);
  filtered.Allocate(kWidth, kHeight);
  for (auto _ : state) {
    CallDirectly(reinterpret_cast<int32_t*>(cropped.Data()), reinterpret_cast<int32_t*>(filtered.Data()));
    benchmark::DoNotOptimize(filtered.Data());
  }
  ReportMegapixels(state);
}

// New surfaces for every page, as a caller that keeps no buffers between pages has (the surface
// type hands the buffers just released on to them).
void BM_DirectCallsNewBuffers(benchmark::State& state) {
  for (auto _ : state) {
    tk::Bitmap32 cropped, filtered;
    cropped.AllocateForOverwrite(kWidth, kHeight);
    filtered.AllocateForOverwrite(kWidth, kHeight);
    CallDirectly(reinterpret_cast<int32_t*>(cropped.Data()), reinterpret_cast<int32_t*>(filtered.Data()));
    benchmark::DoNotOptimize(filtered.Data());
  }
  ReportMegapixels(state);
}

void BM_OnePass(benchmark::State& state) {
  const std::vector<int32_t>& page = benchpages::ScannedPage();
  std::vector<int32_t> copy(kPixels);
  for (auto _ : state) {
    std::copy(page.begin(), page.end(), copy.begin());
    benchmark::DoNotOptimize(copy.data());
  }
  ReportMegapixels(state);
}

BENCHMARK(BM_ApplyImageFilters)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_DirectCalls)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_DirectCallsNewBuffers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_OnePass)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (platform::Tintrel().IsMissing()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
