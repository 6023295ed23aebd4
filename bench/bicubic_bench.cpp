// Enlarging a 1500 x 2000 page twice (to 3000 x 4000), as the composer does before it composes a
// zoomed page: our bicubic resampler beside libswscale's SWS_BICUBIC (one thread, and its slice
// threads) and Qt's smooth scaling.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdint>
#include <thread>

#include "BenchPages.h"
#include "platform/gdi/Bicubic.h"
#include "platform/surface/Surface.h"

#ifdef PELMORAD_HAVE_SWSCALE
extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#endif

namespace {

constexpr int kPageWidth = 1500, kPageHeight = 2000;
constexpr int kWidth = 2 * kPageWidth, kHeight = 2 * kPageHeight;

// Built on the first call and kept until the program ends, so the benchmarks that call this scale
// the same pixels.
const tk::Bitmap32& Page() {
  static const tk::Bitmap32 page = benchpages::NoisePage(kPageWidth, kPageHeight);
  return page;
}

// Counts the pixels written, not those read: 3000 x 4000 is 12 megapixels a round, so a round of
// 10 ms reports 1200 MP/s.
void Report(benchmark::State& state) {
  benchpages::ReportMegapixels(state, kWidth, kHeight);
}

void BM_ResizeBicubic(benchmark::State& state) {
  tk::Bitmap32 out;
  for (auto _ : state) {
    gdi::ResizeBicubic(Page(), out, kWidth, kHeight);
    benchmark::DoNotOptimize(out.Data());
  }
  Report(state);
}
BENCHMARK(BM_ResizeBicubic)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageScaledSmooth(benchmark::State& state) {
  const tk::Bitmap32& page = Page();
  // Wraps the page's pixels without copying them; a row is 1500 * 4 = 6000 bytes.
  QImage image(reinterpret_cast<const uchar*>(page.Data()), kPageWidth, kPageHeight, kPageWidth * 4,
               QImage::Format_RGB32);
  // The deep copy gives Qt an image that owns its pixels, made before the clock starts.
  QImage copy = image.copy();
  for (auto _ : state) {
    // Returns a new image each round, so its allocation is part of the time.
    QImage scaled = copy.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(scaled.constBits());
  }
  Report(state);
}
BENCHMARK(BM_QImageScaledSmooth)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PELMORAD_HAVE_SWSCALE
// threads 0: as many as the machine has.
void BM_SwscaleBicubic(benchmark::State& state) {
  SwsContext* context = sws_alloc_context();
  av_opt_set_int(context, "srcw", kPageWidth, 0);
  av_opt_set_int(context, "srch", kPageHeight, 0);
  // BGR0 is blue, green, red and an unused byte in memory, which is a 0xRRGGBB word on a
  // little-endian machine.
  av_opt_set_int(context, "src_format", AV_PIX_FMT_BGR0, 0);
  av_opt_set_int(context, "dstw", kWidth, 0);
  av_opt_set_int(context, "dsth", kHeight, 0);
  av_opt_set_int(context, "dst_format", AV_PIX_FMT_BGR0, 0);
  av_opt_set_int(context, "sws_flags", SWS_BICUBIC, 0);
  av_opt_set_int(context, "threads", state.range(0), 0);
  // The options above must be set by now, since this call builds the scaler from them.
  if (sws_init_context(context, nullptr, nullptr) < 0) {
    state.SkipWithError("libswscale refused the sizes");
    return;
  }
  AVFrame* in = av_frame_alloc();
  in->width = kPageWidth;
  in->height = kPageHeight;
  in->format = AV_PIX_FMT_BGR0;
  // Needs the size and format set first; alignment 0 lets the library choose, so rows may be
  // padded.
  av_frame_get_buffer(in, 0);
  // Copied row by row because linesize may exceed the 6000 bytes of pixels.
  for (int y = 0; y < kPageHeight; ++y)
    std::copy(Page().Row(y), Page().Row(y) + kPageWidth,
              reinterpret_cast<uint32_t*>(in->data[0] + y * in->linesize[0]));
  AVFrame* out = av_frame_alloc();
  out->width = kWidth;
  out->height = kHeight;
  out->format = AV_PIX_FMT_BGR0;
  av_frame_get_buffer(out, 0);
  for (auto _ : state) {
    sws_scale_frame(context, out, in);
    benchmark::DoNotOptimize(out->data[0]);
  }
  av_frame_free(&out);
  av_frame_free(&in);
  sws_freeContext(context);
  Report(state);
}
// Wall time matters here: the main thread's processor time would miss the work of the slice
// threads.
BENCHMARK(BM_SwscaleBicubic)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
