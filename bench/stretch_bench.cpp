// Stretching a 24-megapixel page to a 1920 x 1080 screen: our two stretch modes beside Qt's smooth
// and fast scaling and, when built with it, libswscale's area and bilinear scalers.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdint>

#include "BenchPages.h"
#include "platform/gdi/Stretch.h"
#include "platform/surface/Surface.h"

#ifdef PELMORAD_HAVE_SWSCALE
extern "C" {
#include <libswscale/swscale.h>
}
#endif

namespace {

// Times several scalers on one shared noise page. Each benchmark prepares its input and settings
// before the timed loop, scales the whole page once per round and then reports through the same
// helper with the page's size, not the screen's, so the rates compare directly. The scale is
// uneven: 6000 / 1920 = 3.125 across but 4000 / 1080 = about 3.7 down.
constexpr int kPageWidth = 6000, kPageHeight = 4000;
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

const tk::Bitmap32& Page() {
  // Built on the first call and kept, so every scaler reads the same pixels and no timed round
  // pays for making them.
  static const tk::Bitmap32 page = benchpages::NoisePage(kPageWidth, kPageHeight);
  return page;
}

QImage PageAsQImage() {
  const tk::Bitmap32& page = Page();
  QImage image(page.Width(), page.Height(), QImage::Format_RGB32);
  for (int y = 0; y < page.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // Format_RGB32 expects 0xFF in the top byte, so 0x00123456 is stored as 0xFF123456.
    for (int x = 0; x < page.Width(); ++x) row[x] = 0xFF000000u | page.At(x, y);
  }
  return image;
}

void Report(benchmark::State& state) {
  benchpages::ReportMegapixels(state, kPageWidth, kPageHeight);
}

void BM_StretchBlt(benchmark::State& state) {
  const tk::Bitmap32& page = Page();
  tk::Bitmap32 screen;
  screen.Allocate(kScreenWidth, kScreenHeight);
  int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    gdi::StretchBlt(screen, 0, 0, kScreenWidth, kScreenHeight, page, 0, 0, kPageWidth, kPageHeight, mode);
    benchmark::DoNotOptimize(screen.Data());
  }
  Report(state);
}
// Wall-clock time, so work done on other threads counts too.
BENCHMARK(BM_StretchBlt)
    ->ArgName("mode")
    ->Arg(gdi::HALFTONE)
    ->Arg(gdi::COLORONCOLOR)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_QImageScaled(benchmark::State& state) {
  QImage page = PageAsQImage();
  auto how = state.range(0) ? Qt::SmoothTransformation : Qt::FastTransformation;
  for (auto _ : state) {
    // Keeping the aspect ratio would give 1620 x 1080 instead of the full screen. Each round also
    // pays for a new result image, while the other benchmarks reuse theirs.
    QImage screen = page.scaled(kScreenWidth, kScreenHeight, Qt::IgnoreAspectRatio, how);
    benchmark::DoNotOptimize(screen.constBits());
  }
  Report(state);
}
BENCHMARK(BM_QImageScaled)->ArgName("smooth")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PELMORAD_HAVE_SWSCALE
void BM_Swscale(benchmark::State& state) {
  const tk::Bitmap32& page = Page();
  tk::Bitmap32 screen;
  screen.Allocate(kScreenWidth, kScreenHeight);
  // BGR0 is blue, green, red and an unused byte in memory, which is 0x00RRGGBB on a little-endian
  // machine. Creating the context here keeps the filter setup out of the timing.
  SwsContext* context = sws_getContext(kPageWidth, kPageHeight, AV_PIX_FMT_BGR0, kScreenWidth, kScreenHeight,
                                       AV_PIX_FMT_BGR0, static_cast<int>(state.range(0)), nullptr, nullptr, nullptr);
  const uint8_t* in[] = {reinterpret_cast<const uint8_t*>(page.Data())};
  uint8_t* out[] = {reinterpret_cast<uint8_t*>(screen.Data())};
  // Strides are in bytes, 24000 and 7680, and rely on bitmap rows without padding.
  const int inStride[] = {kPageWidth * 4}, outStride[] = {kScreenWidth * 4};
  for (auto _ : state) {
    sws_scale(context, in, inStride, 0, kPageHeight, out, outStride);
    benchmark::DoNotOptimize(screen.Data());
  }
  sws_freeContext(context);
  Report(state);
}
BENCHMARK(BM_Swscale)->ArgName("flags")->Arg(SWS_AREA)->Arg(SWS_BILINEAR)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
