// The page-turn kernels on a 1920 x 1080 frame, one thread, in frames per second, each beside a
// peer doing the same job: the cross-fade and the fade to a colour beside QPainter drawing at an
// opacity, the pixelation beside QImage's fast scaling down and up again, the whirlpool beside its
// formula as written (a sine and cosine per pixel); the whirlpool's polar tables, made once per
// effect, in milliseconds.
// The sliding effects and the paper effects at 1920 x 1080, speed 7, moving horizontally over the
// whole view: the mean time to draw one frame (every frame of the effect drawn, threads on as the
// program runs), beside QPainter drawing the same rectangles with smooth transformation into a
// QImage.
// The blends at 1920 x 1080, speed 7, played whole as the program plays them (each frame's views
// read into buffers, computed by the library, written into T and T painted into a screen image,
// the waits left out): the mean frame, beside QPainter blending the same two frames at the same
// opacities into a QImage (the pixelate beside QImage's fast scaling down and up by the same
// blocks, the roulette beside the fade).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "libs/tintrel/tintrel.h"
#include "platform/Clock.h"
#include "platform/gdi/Stretch.h"
#include "platform/qt/QtConvert.h"
#include "slideshow/BlendFrames.h"
#include "slideshow/PageTurnFrames.h"
#include "slideshow/SlidingFrames.h"
#include "viewer/TransitionGeometry.h"

namespace {

constexpr int32_t kWidth = 1920, kHeight = 1080;
constexpr size_t kPixels = static_cast<size_t>(kWidth) * kHeight;

// A frame of varied pixels (a page in the middle of a plain background).
std::vector<int32_t> Frame(uint32_t seed, int32_t background) {
  std::vector<int32_t> frame(kPixels, background);
  for (int32_t y = 40; y < kHeight - 40; ++y)
    for (int32_t x = 400; x < kWidth - 400; ++x) {
      seed = seed * 1664525u + 1013904223u;
      frame[static_cast<size_t>(y) * kWidth + x] = static_cast<int32_t>(seed >> 8);
    }
  return frame;
}

const std::vector<int32_t>& Leaving() {
  static const std::vector<int32_t> frame = Frame(1, 0x202020);
  return frame;
}
const std::vector<int32_t>& Arriving() {
  static const std::vector<int32_t> frame = Frame(2, 0xE0E0E0);
  return frame;
}

QImage AsQImage(const std::vector<int32_t>& frame) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (int32_t y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int32_t x = 0; x < kWidth; ++x)
      row[x] = 0xFF000000u | static_cast<uint32_t>(frame[static_cast<size_t>(y) * kWidth + x]);
  }
  return image;
}

void CountFrames(benchmark::State& state) {
  state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Swapping(benchmark::State& state) {
  std::vector<int32_t> out(kPixels);
  for (auto _ : state) {
    tintrel_Swapping(TINTREL_GUARD, 0.4, static_cast<int32_t>(kPixels), Leaving().data(), Arriving().data(),
                     out.data());
    benchmark::ClobberMemory();
  }
  CountFrames(state);
}
BENCHMARK(BM_Swapping)->Unit(benchmark::kMillisecond);

void BM_SwappingQPainterOpacity(benchmark::State& state) {
  const QImage leaving = AsQImage(Leaving()), arriving = AsQImage(Arriving());
  QImage out(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&out);
    painter.drawImage(0, 0, leaving);
    painter.setOpacity(0.4);
    painter.drawImage(0, 0, arriving);
    painter.end();
    benchmark::ClobberMemory();
  }
  CountFrames(state);
}
BENCHMARK(BM_SwappingQPainterOpacity)->Unit(benchmark::kMillisecond);

void BM_FadeToColour(benchmark::State& state) {
  std::vector<int32_t> out(kPixels);
  for (auto _ : state) {
    tintrel_FadeToColour(TINTREL_GUARD, 0.4, static_cast<int32_t>(kPixels), Leaving().data(), 0xFFFFFF, out.data());
    benchmark::ClobberMemory();
  }
  CountFrames(state);
}
BENCHMARK(BM_FadeToColour)->Unit(benchmark::kMillisecond);

void BM_FadeToColourQPainterFill(benchmark::State& state) {
  const QImage leaving = AsQImage(Leaving());
  QImage out(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&out);
    painter.drawImage(0, 0, leaving);
    painter.setOpacity(0.4);
    painter.fillRect(out.rect(), Qt::white);
    painter.end();
    benchmark::ClobberMemory();
  }
  CountFrames(state);
}
BENCHMARK(BM_FadeToColourQPainterFill)->Unit(benchmark::kMillisecond);

void BM_Pixelate(benchmark::State& state) {
  std::vector<int32_t> out(kPixels);
  for (auto _ : state) {
    tintrel_Pixelate(TINTREL_GUARD, 16, kWidth, kHeight, Leaving().data(), out.data());
    benchmark::ClobberMemory();
  }
  CountFrames(state);
}
BENCHMARK(BM_Pixelate)->Unit(benchmark::kMillisecond);

void BM_PixelateQImageScaled(benchmark::State& state) {
  const QImage leaving = AsQImage(Leaving());
  for (auto _ : state) {
    QImage out = leaving.scaled(kWidth / 16, kHeight / 16, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                     .scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    benchmark::DoNotOptimize(out.constBits());
  }
  CountFrames(state);
}
BENCHMARK(BM_PixelateQImageScaled)->Unit(benchmark::kMillisecond);

struct PolarTables {
  std::vector<double> radius = std::vector<double>(kPixels), angle = std::vector<double>(kPixels);
  PolarTables() { tintrel_ComputeModuleAndAngle(kWidth, kHeight, radius.data(), angle.data()); }
};
const PolarTables& Tables() {
  static const PolarTables tables;
  return tables;
}

void BM_ComputeModuleAndAngle(benchmark::State& state) {
  std::vector<double> radius(kPixels), angle(kPixels);
  for (auto _ : state) {
    tintrel_ComputeModuleAndAngle(kWidth, kHeight, radius.data(), angle.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeModuleAndAngle)->Unit(benchmark::kMillisecond);

void BM_Desaguelate(benchmark::State& state) {
  std::vector<int32_t> out(kPixels), mask(kPixels);
  for (auto _ : state) {
    tintrel_Desaguelate(TINTREL_GUARD, 0.5, 2, 1, kWidth, kHeight, 0, Tables().radius.data(), Tables().angle.data(),
                        Leaving().data(), out.data(), mask.data());
    benchmark::ClobberMemory();
  }
  CountFrames(state);
}
BENCHMARK(BM_Desaguelate)->Unit(benchmark::kMillisecond);

// The frame as its formula reads: a cosine and a sine of every pixel's turned angle, then the
// same hole fill.
void BM_DesaguelateFormula(benchmark::State& state) {
  std::vector<int32_t> out(kPixels), mask(kPixels);
  const double x = 0.5, rho = (1 - x) * 1 * (2 * 6.283184);
  const int32_t cx = kWidth / 2, cy = kHeight / 2;
  for (auto _ : state) {
    std::fill(mask.begin(), mask.end(), 0);
    for (size_t k = 0; k < kPixels; ++k) {
      const double angle = Tables().angle[k];
      if (std::isnan(angle)) continue;
      const double a = angle + rho, s = x * Tables().radius[k];
      const double column = std::cos(a) * (kWidth * s) + cx, row = cy - std::sin(a) * (kHeight * s);
      if (column <= -1 || column >= kWidth || row <= -1 || row >= kHeight) continue;
      const size_t target = static_cast<size_t>(row) * kWidth + static_cast<size_t>(column);
      out[target] = Leaving()[k];
      mask[target] = 1;
    }
    for (int32_t i = 0; i < kHeight; ++i) {
      int32_t* line = out.data() + static_cast<size_t>(i) * kWidth;
      const int32_t* placed = mask.data() + static_cast<size_t>(i) * kWidth;
      int32_t carried = 0;
      for (int32_t j = 0; j <= cx; ++j) carried = placed[j] ? line[j] : (line[j] = carried);
      carried = 0;
      for (int32_t j = kWidth - 1; j > cx; --j) carried = placed[j] ? line[j] : (line[j] = carried);
    }
    benchmark::ClobberMemory();
  }
  CountFrames(state);
}
BENCHMARK(BM_DesaguelateFormula)->Unit(benchmark::kMillisecond);

// ---- the sliding effects ----

using slideshow::EffectArguments;
using Frames = std::vector<slideshow::TransitionFrame>;

struct SlidingEffect {
  const char* name;
  uint8_t code;
  std::function<Frames(const EffectArguments&)> frames;
  bool pairs = false;  // between two-page views
};

Frames Replace2Frames(const EffectArguments& a) {
  Frames frames;
  for (const EffectArguments& part : slideshow::Replace2Parts(a)) {
    const Frames wipe = slideshow::FramesOf(part, slideshow::ReplaceFrame);
    frames.insert(frames.end(), wipe.begin(), wipe.end());
  }
  return frames;
}

Frames CheckerboardFrames(const EffectArguments& a) {
  std::mt19937 generator(1);
  return slideshow::FramesOf(a, slideshow::CheckerboardFrame, slideshow::StartCheckerboard(a, generator));
}

const SlidingEffect kSlidingEffects[] = {
    {"TotalRotation", 2,
     [](const EffectArguments& a) { return slideshow::FramesOf(a, slideshow::TotalRotationFrame); }},
    {"Shift", 3, [](const EffectArguments& a) { return slideshow::FramesOf(a, slideshow::ShiftFrame); }},
    {"TotalShift", 4, [](const EffectArguments& a) { return slideshow::FramesOf(a, slideshow::TotalShiftFrame); }},
    {"Expansion", 5, [](const EffectArguments& a) { return slideshow::FramesOf(a, slideshow::ExpansionFrame); }},
    {"Push", 6, [](const EffectArguments& a) { return slideshow::FramesOf(a, slideshow::PushFrame); }},
    {"Replace", 7, [](const EffectArguments& a) { return slideshow::FramesOf(a, slideshow::ReplaceFrame); }},
    {"Appear", 8, [](const EffectArguments& a) { return slideshow::FramesOf(a, slideshow::AppearFrame); }},
    {"Replace2", 10, Replace2Frames},
    {"ReplaceCenter", 11,
     [](const EffectArguments& a) { return slideshow::FramesOf(a, slideshow::ReplaceCenterFrame); }},
    {"Checkerboard", 12, CheckerboardFrames},
};

const SlidingEffect kPaperEffects[] = {
    {"TurningPages", 1, [](const EffectArguments& a) { return slideshow::FramesOf(a, slideshow::TurningPagesFrame); }},
    {"TurningPagesDouble", 1,
     [](const EffectArguments& a) { return slideshow::FramesOf(a, slideshow::TurningPagesDoubleFrame); }, true},
    {"Unroll", 13, [](const EffectArguments& a) { return slideshow::FramesOf(a, slideshow::UnrollFrame); }},
};

// What the driver hands the effect: a page in the middle of the view turned to another, the
// automatic back colour on (the whole view moves), on a screen of the view's size.
EffectArguments SlidingArguments(const SlidingEffect& effect) {
  viewer::TransitionRequest request;
  request.code = effect.code;
  request.wasPair = request.isPair = effect.pairs;
  request.doublePageMode = effect.pairs;
  request.speed = 7;
  const viewer::TwipsRect page{400 * 15, 40 * 15, 1120 * 15, 1000 * 15};
  const viewer::TransitionScreen screen{kWidth * 15, kHeight * 15, kWidth * 15, kHeight * 15, 15, 15};
  const viewer::TransitionPlan plan = viewer::PlanTransition(request, page, page, screen);
  EffectArguments a;
  a.forward = plan.forward;
  a.vertical = plan.vertical;
  a.old = plan.area.old;
  a.arriving = plan.area.arriving;
  a.area = plan.area.region;
  a.step = plan.step;
  a.frameTime = plan.frameTime;
  a.speed = plan.speed;
  a.width = kWidth;
  a.height = kHeight;
  return a;
}

tk::Bitmap32 AsBitmap(const std::vector<int32_t>& frame) {
  tk::Bitmap32 bitmap;
  bitmap.Allocate(kWidth, kHeight);
  std::copy(frame.begin(), frame.end(), reinterpret_cast<int32_t*>(bitmap.Data()));
  return bitmap;
}

void CountSlidingFrames(benchmark::State& state, size_t frames) {
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["s/frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SlidingEffect(benchmark::State& state, const SlidingEffect& effect) {
  const Frames frames = effect.frames(SlidingArguments(effect));
  slideshow::BitmapSurfaces surfaces;
  surfaces.target = AsBitmap(Leaving());
  surfaces.kept = surfaces.target;
  surfaces.arriving = AsBitmap(Arriving());
  for (auto _ : state) {
    int mode = gdi::HALFTONE;
    for (const slideshow::TransitionFrame& frame : frames) slideshow::DrawFrame(surfaces, frame, mode);
    benchmark::ClobberMemory();
  }
  CountSlidingFrames(state, frames.size());
}

void BM_SlidingEffectQPainter(benchmark::State& state, const SlidingEffect& effect) {
  const Frames frames = effect.frames(SlidingArguments(effect));
  const QImage leaving = AsQImage(Leaving()), arriving = AsQImage(Arriving());
  QImage out = leaving.copy();
  for (auto _ : state) {
    for (const slideshow::TransitionFrame& frame : frames) {
      QPainter painter(&out);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      if (frame.clear) painter.fillRect(out.rect(), Qt::black);
      for (const slideshow::FrameCopy& c : frame.Copies())
        painter.drawImage(QRect(c.target.x, c.target.y, c.target.w, c.target.h),
                          c.from == slideshow::FrameSource::Arriving ? arriving : leaving,
                          QRect(c.source.x, c.source.y, c.source.w, c.source.h));
    }
    benchmark::ClobberMemory();
  }
  CountSlidingFrames(state, frames.size());
}

void RegisterMovingEffects(const char* prefix, std::span<const SlidingEffect> effects) {
  for (const SlidingEffect& effect : effects) {
    benchmark::RegisterBenchmark((std::string("BM_") + prefix + "/" + effect.name).c_str(), BM_SlidingEffect, effect)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("BM_") + prefix + "QPainter/" + effect.name).c_str(),
                                 BM_SlidingEffectQPainter, effect)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

// ---- the blends ----

constexpr int16_t kBlendSpeed = 7;
constexpr uint32_t kBlendBack = 0x202020;  // the leaving frame's background

// Every frame of the blend as the program plays it, T painted into a screen image each time.
void BM_Blend(benchmark::State& state, slideshow::Blend blend) {
  slideshow::BitmapSurfaces surfaces;
  surfaces.kept = AsBitmap(Leaving());
  surfaces.arriving = AsBitmap(Arriving());
  surfaces.target = surfaces.kept;
  surfaces.backColour = kBlendBack;
  surfaces.arrivingBackColour = 0xE0E0E0;
  QImage screen(kWidth, kHeight, QImage::Format_RGB32);
  size_t frames = 0;
  surfaces.refreshed = [&](const tk::Bitmap32& t) {
    QPainter painter(&screen);
    tk::qt::DrawBitmap(painter, QPoint(0, 0), t, QRect(0, 0, t.Width(), t.Height()));
    ++frames;
  };
  slideshow::EffectArguments a;
  a.speed = kBlendSpeed;
  platform::FakeClock clock;  // the frame waits pass at once
  platform::ScopedClock useClock(clock);
  for (auto _ : state) {
    frames = 0;
    slideshow::PlayBlend(surfaces, blend, a);
    benchmark::ClobberMemory();
  }
  CountSlidingFrames(state, frames);
}

// The same frames blended by QPainter: the frame shown drawn, the other over it at the frame's
// opacity (a plain frame of the fill colour for the dips).
void BM_BlendQPainter(benchmark::State& state, slideshow::Blend blend) {
  const QImage leaving = AsQImage(Leaving()), arriving = AsQImage(Arriving());
  QImage fill(kWidth, kHeight, QImage::Format_RGB32);
  fill.fill(blend == slideshow::Blend::DipToBlack ? 0xFF000000 : 0xFF000000 | kBlendBack);
  const std::vector<slideshow::BlendStep> steps = slideshow::BlendSchedule(blend, kBlendSpeed);
  QImage out(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    for (const slideshow::BlendStep& step : steps) {
      const bool fade = blend == slideshow::Blend::Fade;
      const QImage& shown = step.from == slideshow::FrameSource::Kept ? leaving : arriving;
      QPainter painter(&out);
      painter.drawImage(0, 0, shown);
      painter.setOpacity(std::abs(step.x));
      painter.drawImage(0, 0, fade ? arriving : fill);
    }
    benchmark::ClobberMemory();
  }
  CountSlidingFrames(state, steps.size());
}

// The pixelate's blocks by QImage's fast scaling down and up again.
void BM_PixelateQImageBlocks(benchmark::State& state) {
  const QImage leaving = AsQImage(Leaving()), arriving = AsQImage(Arriving());
  size_t frames = 0;
  for (auto _ : state) {
    frames = 0;
    for (const slideshow::BlendStep& step : slideshow::BlendSchedule(slideshow::Blend::Pixelate, kBlendSpeed)) {
      if (!step.shown) continue;
      const QImage& shown = step.from == slideshow::FrameSource::Kept ? leaving : arriving;
      const int block = std::max(step.block, 1);
      QImage out = shown.scaled(kWidth / block, kHeight / block, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                       .scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      benchmark::DoNotOptimize(out.constBits());
      ++frames;
    }
  }
  CountSlidingFrames(state, frames);
}

void RegisterBlends() {
  const struct {
    const char* name;
    slideshow::Blend blend;
  } blends[] = {{"Fade", slideshow::Blend::Fade},
                {"DipToBlack", slideshow::Blend::DipToBlack},
                {"DipThroughBack", slideshow::Blend::DipThroughBack},
                {"Pixelate", slideshow::Blend::Pixelate},
                {"Roulette", slideshow::Blend::Roulette}};
  for (const auto& b : blends) {
    benchmark::RegisterBenchmark((std::string("BM_Blend/") + b.name).c_str(), BM_Blend, b.blend)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (b.blend == slideshow::Blend::Pixelate || b.blend == slideshow::Blend::Roulette) continue;
    benchmark::RegisterBenchmark((std::string("BM_BlendQPainter/") + b.name).c_str(), BM_BlendQPainter, b.blend)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("BM_BlendQPainter/PixelateQImageScaled", BM_PixelateQImageBlocks)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RegisterMovingEffects("SlidingEffect", kSlidingEffects);
  RegisterMovingEffects("PaperEffect", kPaperEffects);
  RegisterBlends();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
