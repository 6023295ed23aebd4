// The windows' page cycle on a hidden cache box (picture emptied, the decoded page's bits written
// into the drawn image, the image becomes the picture, refresh, the image read again) beside one
// BitBlt of the same 24-megapixel page, and the memory seven such boxes hold.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/toolkit/Toolkit.h"

namespace {

constexpr int kPageWidth = 6000, kPageHeight = 4000;
constexpr int kCacheBoxes = 7;

const std::vector<uint32_t>& DecodedPage() {
  static const std::vector<uint32_t> page = [] {
    std::vector<uint32_t> pixels(size_t(kPageWidth) * kPageHeight);
    uint32_t seed = 1;
    for (uint32_t& pixel : pixels) pixel = (seed = seed * 1664525u + 1013904223u) >> 8;
    return pixels;
  }();
  return page;
}

// The hidden resource window with its cache boxes, as the page cache sets them up.
class frmCache : public tk::Form {
 public:
  frmCache() : Form("frmCache") {
    for (auto& box : pctCache) {
      box = std::make_unique<tk::PictureBox>(this, "pctCache");
      box->SetBorderStyle(0);
      box->SetScaleMode(tk::vbPixels);
      box->SetAutoRedraw(true);
      box->SetBackColor(tk::RGB(0, 0, 0));
      box->SetWidth(kPageWidth * 15.0);
      box->SetHeight(kPageHeight * 15.0);
    }
  }
  std::unique_ptr<tk::PictureBox> pctCache[kCacheBoxes];
};

void PageCycle(tk::PictureBox& box) {
  const std::vector<uint32_t>& page = DecodedPage();
  box.SetPicture(nullptr);
  gdi::SetBitmapBits(box.Image(), int64_t(page.size()) * 4, page.data());
  box.SetPicture(box.ImagePicture());
  box.Refresh();
  benchmark::DoNotOptimize(std::as_const(box.Image()).Data());
}

void BM_PageCycle(benchmark::State& state) {
  frmCache& form = tk::FormOf<frmCache>();
  PageCycle(*form.pctCache[0]);  // the box's first page is not part of the steady cycle
  for (auto _ : state) PageCycle(*form.pctCache[0]);
  tk::DestroyAllForms();
}
BENCHMARK(BM_PageCycle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BitBlt(benchmark::State& state) {
  tk::Bitmap32 from(kPageWidth, kPageHeight, DecodedPage()), to;
  to.Allocate(kPageWidth, kPageHeight);
  for (auto _ : state) {
    gdi::BitBlt(to, 0, 0, kPageWidth, kPageHeight, from, 0, 0);
    benchmark::DoNotOptimize(std::as_const(to).Data());
  }
}
BENCHMARK(BM_BitBlt)->Unit(benchmark::kMillisecond)->UseRealTime();

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Seven boxes each through the cycle: the resident memory they add, per box.
void BM_SevenCacheBoxes(benchmark::State& state) {
  DecodedPage();
  for (auto _ : state) {
    const double before = ResidentMiB();
    frmCache& form = tk::FormOf<frmCache>();
    for (auto& box : form.pctCache) PageCycle(*box);
    state.counters["MiB_per_box"] = (ResidentMiB() - before) / kCacheBoxes;
    state.counters["page_MiB"] = double(kPageWidth) * kPageHeight * 4 / (1 << 20);
    tk::DestroyAllForms();
  }
}
BENCHMARK(BM_SevenCacheBoxes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
