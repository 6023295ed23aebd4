// The heavier tintrel kernels on a 24-megapixel page, each beside a straightforward loop that
// does the same job, in megapixels of page per second. The tone filters and the smoothing are
// compared with the vips program by bench/tintrel-vips, which has this program write the page
// (--write-page=FILE, a PPM file) so both measure the same pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ScannedPage.h"
#include "libs/tintrel/tintrel.h"

namespace {

constexpr int32_t kWidth = benchpages::kScannedWidth;
constexpr int32_t kHeight = benchpages::kScannedHeight;
constexpr size_t kPixels = static_cast<size_t>(kWidth) * kHeight;

const std::vector<int32_t>& Page() {
  return benchpages::ScannedPage();
}

void CountMegapixels(benchmark::State& state) {
  state.counters["MP/s"] =
      benchmark::Counter(static_cast<double>(kPixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Rotate(benchmark::State& state) {
  const int32_t type = static_cast<int32_t>(state.range(0));
  std::vector<int32_t> out(kPixels);
  for (auto _ : state) {
    tintrel_Rotate(TINTREL_GUARD, type, kWidth, kHeight, Page().data(), out.data());
    benchmark::ClobberMemory();
  }
  CountMegapixels(state);
}
BENCHMARK(BM_Rotate)->ArgName("type")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_RotateReferenceLoop(benchmark::State& state) {
  const std::vector<int32_t>& in = Page();
  std::vector<int32_t> out(kPixels);
  for (auto _ : state) {
    for (int32_t r = 0; r < kWidth; ++r) {
      for (int32_t c = 0; c < kHeight; ++c) {
        out[static_cast<size_t>(r) * kHeight + c] = in[static_cast<size_t>(kHeight - 1 - c) * kWidth + r];
      }
    }
    benchmark::ClobberMemory();
  }
  CountMegapixels(state);
}
BENCHMARK(BM_RotateReferenceLoop)->Unit(benchmark::kMillisecond);

void BM_CropMarg(benchmark::State& state) {
  std::vector<int32_t> out(kPixels);
  int32_t w = 0;
  int32_t h = 0;
  for (auto _ : state) {
    tintrel_CropMarg(TINTREL_GUARD, kWidth, kHeight, Page().data(), 0.003, 0.1, 10, 4, 2, 0.02, 0.06, 1500, 3, &w, &h,
                     out.data());
    benchmark::ClobberMemory();
  }
  CountMegapixels(state);
}
BENCHMARK(BM_CropMarg)->Unit(benchmark::kMillisecond);

// Every row and column compared pixel by pixel with the corner colour, then the box copied.
void BM_CropReferenceLoop(benchmark::State& state) {
  const std::vector<int32_t>& in = Page();
  std::vector<int32_t> out(kPixels);
  const auto at = [&](int32_t x, int32_t y) { return in[static_cast<size_t>(y) * kWidth + x]; };
  for (auto _ : state) {
    const int32_t corner = at(0, 0);
    int32_t x0 = kWidth;
    int32_t x1 = -1;
    int32_t y0 = kHeight;
    int32_t y1 = -1;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        if (at(x, y) == corner) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    size_t n = 0;
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) out[n++] = at(x, y);
    }
    benchmark::ClobberMemory();
  }
  CountMegapixels(state);
}
BENCHMARK(BM_CropReferenceLoop)->Unit(benchmark::kMillisecond);

void BM_AddShadow(benchmark::State& state) {
  std::vector<int32_t> page = Page();
  for (auto _ : state) {
    tintrel_AddShadow(TINTREL_GUARD, kWidth, kHeight, kWidth / 2, 0, 40, 1.0, page.data());
    benchmark::ClobberMemory();
  }
  CountMegapixels(state);
}
BENCHMARK(BM_AddShadow)->Unit(benchmark::kMillisecond);

// The darkening computed afresh for every pixel.
void BM_AddShadowReferenceLoop(benchmark::State& state) {
  std::vector<int32_t> page = Page();
  const int32_t spine = kWidth / 2;
  const int32_t n = std::min(kWidth - spine, spine);
  for (auto _ : state) {
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        const int32_t j = std::abs(x - spine);
        if (j >= n) continue;
        const int32_t e = static_cast<int32_t>((1.0 - std::sqrt(j * (1.0 / n))) * 40);
        int32_t& v = page[static_cast<size_t>(y) * kWidth + x];
        const int32_t r = std::max(0, ((v >> 16) & 0xFF) - e);
        const int32_t g = std::max(0, ((v >> 8) & 0xFF) - e);
        const int32_t b = std::max(0, (v & 0xFF) - e);
        v = (r << 16) | (g << 8) | b;
      }
    }
    benchmark::ClobberMemory();
  }
  CountMegapixels(state);
}
BENCHMARK(BM_AddShadowReferenceLoop)->Unit(benchmark::kMillisecond);

// The border colour as the composer samples it: a band of 1 % inside an inset of 0.8 % of the
// shorter side (40 pixels inside 32 here, about 780,000 pixels), or a one-pixel ring at the edge
// for pages whose margins are already cut; on the page above, whose ring is plain white, or on
// the same page with scanner noise in every pixel (each channel's low four bits). No MP/s: the
// ring is a small part of the page.
void BackColourArguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"reduced", "noise"})->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);
}
double BandOf(const benchmark::State& state) {
  return state.range(0) == 0 ? 0.01 : 0;
}
double InsetOf(const benchmark::State& state) {
  return state.range(0) == 0 ? 0.008 : 0.0001;
}
const std::vector<int32_t>& BackColourPage(const benchmark::State& state) {
  static const std::vector<int32_t> noisy = [] {
    std::vector<int32_t> p = Page();
    uint32_t seed = 1;
    for (int32_t& v : p) {
      seed = seed * 1664525u + 1013904223u;
      v ^= static_cast<int32_t>((seed >> 8) & 0x0F0F0F);
    }
    return p;
  }();
  return state.range(1) == 0 ? Page() : noisy;
}

void BM_AverageBackColour(benchmark::State& state) {
  const int32_t* page = BackColourPage(state).data();  // made before the clock starts
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        tintrel_AverageBackColour(TINTREL_GUARD, BandOf(state), InsetOf(state), 1.1, kWidth, kHeight, page));
  }
}
BENCHMARK(BM_AverageBackColour)->Apply(BackColourArguments);

// Three passes over the ring in reading order: the channel means, the mean squared distance
// from them, and the mean of the pixels within 1.1 times that distance.
void BM_AverageBackColourReferenceLoop(benchmark::State& state) {
  const std::vector<int32_t>& in = BackColourPage(state);
  const int32_t shorter = std::min(kWidth, kHeight);
  const int32_t inset = std::max(1, static_cast<int32_t>(shorter * InsetOf(state)));
  const int32_t band = std::max(1, static_cast<int32_t>(shorter * BandOf(state)));
  const auto forEach = [&](auto visit) {
    for (int32_t y = inset; y < kHeight - inset; ++y) {
      const bool side = y >= inset + band && y < kHeight - inset - band;
      for (int32_t x = inset; x < kWidth - inset; ++x) {
        if (side && x == inset + band) x = kWidth - inset - band;  // over the inside of the ring
        const int32_t v = in[static_cast<size_t>(y) * kWidth + x];
        visit((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
      }
    }
  };
  for (auto _ : state) {
    double sr = 0, sg = 0, sb = 0, n = 0;
    forEach([&](int r, int g, int b) { sr += r, sg += g, sb += b, n += 1; });
    const double mr = sr / n, mg = sg / n, mb = sb / n;
    const auto distance = [&](int r, int g, int b) {
      return (r - mr) * (r - mr) + (g - mg) * (g - mg) + (b - mb) * (b - mb);
    };
    double total = 0;
    forEach([&](int r, int g, int b) { total += distance(r, g, b); });
    const double limit = 1.1 * total / n;
    double kr = 0, kg = 0, kb = 0, k = 0;
    forEach([&](int r, int g, int b) {
      if (distance(r, g, b) <= limit) kr += r, kg += g, kb += b, k += 1;
    });
    benchmark::DoNotOptimize((static_cast<int32_t>(kr / k) << 16) + (static_cast<int32_t>(kg / k) << 8) +
                             static_cast<int32_t>(kb / k));
  }
}
BENCHMARK(BM_AverageBackColourReferenceLoop)->Apply(BackColourArguments);

// The tone filters: one pass over the page each. Arguments as the page filters and the
// wallpaper recolouring pass them.
enum ToneKernel {
  kGreyScale,
  kBlackWhite,
  kSaturation,
  kBrightness,
  kRelativeBrightness,
  kBlackRGB,
  kWhiteRGB,
  kNormalize,
  kNormalizeSaturate,
};

void BM_Tone(benchmark::State& state) {
  const int32_t* in = Page().data();
  std::vector<int32_t> out(kPixels);
  const int32_t n = static_cast<int32_t>(kPixels);
  for (auto _ : state) {
    switch (state.range(0)) {
      case kGreyScale:
        tintrel_GreyScale(TINTREL_GUARD, n, in, out.data());
        break;
      case kBlackWhite:
        tintrel_BlackWhite(TINTREL_GUARD, n, in, out.data());
        break;
      case kSaturation:
        tintrel_ChangeSaturation(TINTREL_GUARD, n, in, 0.75, out.data());
        break;
      case kBrightness:
        tintrel_ChangeBrigtness(TINTREL_GUARD, 20, n, in, out.data());
        break;
      case kRelativeBrightness:
        tintrel_ChangeRelativeBrigtness(TINTREL_GUARD, -0.4, n, in, out.data());
        break;
      case kBlackRGB:
        state.PauseTiming();
        out = Page();
        state.ResumeTiming();
        tintrel_ChangeBlackRGB(TINTREL_GUARD, 0x203040, n, out.data());
        break;
      case kWhiteRGB:
        state.PauseTiming();
        out = Page();
        state.ResumeTiming();
        tintrel_ChangeWhiteRGB(TINTREL_GUARD, 0xF0E0C0, n, out.data());
        break;
      case kNormalize:
        tintrel_NormalizeColorsBrightSaturation(TINTREL_GUARD, 1.15, 10, 0, 0.06, 0.06, 1.2, n, in, out.data());
        break;
      default:
        tintrel_NormalizeColorsBrightSaturation(TINTREL_GUARD, 1.15, 10, 0.25, 0.06, 0.06, 1.2, n, in, out.data());
        break;
    }
    benchmark::ClobberMemory();
  }
  CountMegapixels(state);
}
BENCHMARK(BM_Tone)->ArgName("kernel")->DenseRange(kGreyScale, kNormalizeSaturate)->Unit(benchmark::kMillisecond);

// The smoothing rows of the page filters: radius 1 runs the fast kernels, 2 and 3 the general one.
// Arguments: mode (1 blur, 0 sharpen), radius, weight x 100.
void BM_Smooth(benchmark::State& state) {
  const int32_t mode = static_cast<int32_t>(state.range(0));
  const int32_t radius = static_cast<int32_t>(state.range(1));
  const double weight = static_cast<double>(state.range(2)) / 100;
  std::vector<int32_t> out(kPixels);
  for (auto _ : state) {
    tintrel_Smooth(TINTREL_GUARD, mode, radius, weight, kWidth, kHeight, Page().data(), out.data());
    benchmark::ClobberMemory();
  }
  CountMegapixels(state);
}
BENCHMARK(BM_Smooth)
    ->ArgNames({"mode", "radius", "weight"})
    ->Args({1, 1, 400})
    ->Args({0, 1, 170})
    ->Args({1, 2, 130})
    ->Args({0, 2, 140})
    ->Args({1, 3, 130})
    ->Args({0, 3, 135})
    ->Unit(benchmark::kMillisecond);

// The whole colour filter in one call: levels, contrast, brightness, saturation and smoothing.
void BM_NormalizeSmooth(benchmark::State& state) {
  const int32_t radius = static_cast<int32_t>(state.range(0));
  std::vector<int32_t> out(kPixels);
  for (auto _ : state) {
    tintrel_NormalizeColorsBrightSaturationSmooth(TINTREL_GUARD, 0, radius, radius == 1 ? 1.7 : 1.35, kWidth, kHeight,
                                                  1.15, 10, 0.25, 0.06, 0.06, 1.2, static_cast<int32_t>(kPixels),
                                                  Page().data(), out.data());
    benchmark::ClobberMemory();
  }
  CountMegapixels(state);
}
BENCHMARK(BM_NormalizeSmooth)->ArgName("radius")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The page as a binary PPM file, for the vips comparison.
bool WritePage(const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
  std::vector<unsigned char> bytes(kPixels * 3);
  for (size_t i = 0; i < kPixels; ++i) {
    const int32_t v = Page()[i];
    bytes[3 * i] = static_cast<unsigned char>(v >> 16);
    bytes[3 * i + 1] = static_cast<unsigned char>(v >> 8);
    bytes[3 * i + 2] = static_cast<unsigned char>(v);
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kWritePage = "--write-page=";
  if (argc == 2 && std::strncmp(argv[1], kWritePage, std::strlen(kWritePage)) == 0) {
    return WritePage(argv[1] + std::strlen(kWritePage)) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
