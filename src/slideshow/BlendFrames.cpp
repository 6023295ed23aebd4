#include "slideshow/BlendFrames.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <optional>

#include "platform/Clock.h"
#include "platform/WorkPool.h"
#include "platform/gdi/Blit.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/surface/Colors.h"
#include "slideshow/MovingGeometry.h"
#include "ui/modColourHelpers.h"
#include "viewer/modPageCache.h"

namespace slideshow {
namespace {

constexpr int32_t kFirstBlocks = 25, kLastBlocks = 20;  // the pixelate's largest blocks

double Share(int32_t i, int32_t n) {
  return static_cast<double>(i) / n;
}

BlendStep StepOf(Blend blend, FrameSource from, int32_t i, int32_t n, double sign) {
  BlendStep step;
  step.from = from;
  step.x = blend == Blend::Roulette ? 1 - Share(i, n) : sign * Share(i, n);
  if (blend == Blend::Pixelate) {
    // The new view's blocks are tested against the old view's sizes but drawn smaller, so the last
    // can be 1, the new view as it is.
    step.shown = Nearest(Share(i, n) * kFirstBlocks) >= 2;
    step.block = Nearest(Share(i, n) * (from == FrameSource::Kept ? kFirstBlocks : kLastBlocks));
  }
  return step;
}

// Runs kernel(first, count) over bands of [0, total) pixels on the work pool; false when a band
// fails. The kernels that take bands compute each pixel on its own, so a frame made in bands is the
// one a single call makes.
bool InBands(int32_t total, int32_t perBand, const std::function<bool(int32_t first, int32_t count)>& kernel) {
  constexpr int32_t kBandsPerThread = 4;  // threads that finish early take the rest
  const int32_t bands = std::clamp(total / std::max(perBand, 1), 1, platform::ParallelThreads() * kBandsPerThread);
  std::atomic<bool> failed = false;
  const bool ran = platform::ParallelFor(0, total, bands, [&](int first, int last) {
    if (!kernel(first, last - first)) failed = true;
  });
  return ran && !failed;
}

// A shallower surface than 32 bits per pixel (never one of ours) empties the page cache, twice at
// most, before the effect gives up.
bool FullDepth(const tk::Bitmap32& view) {
  for (int resets = 0; gdi::BitsPerPixel(view) < 32; ++resets) {
    if (resets == 2) return false;
    viewer::ResetPictureCaches();
  }
  return true;
}

// The buffers of one blend, made once and used by every frame.
class BlendRun {
 public:
  BlendRun(TransitionSurfaces& surfaces, Blend blend, const EffectArguments& a)
      : surfaces_(surfaces), blend_(blend), a_(a), tintrel_(platform::Tintrel()) {}

  void Play() {
    if (!Read(FrameSource::Kept, view_)) return;
    if (blend_ == Blend::Fade) {
      // The fade holds both views at once, and only views of one size blend.
      const size_t oldCount = view_.size();
      if (!Read(FrameSource::Arriving, arriving_) || arriving_.size() != oldCount) return;
    }
    FrameSource reading = FrameSource::Kept;
    for (const BlendStep& step : BlendSchedule(blend_, a_.speed, a_.brighten)) {
      if (step.from != reading) {
        reading = step.from;
        if (blend_ != Blend::Fade && !Read(reading, view_)) return;
      }
      if (!step.shown) continue;
      const int64_t start = platform::CurrentClock().Milliseconds();
      if (!Compute(step)) return;
      Show();
      if (surfaces_.WaitForNextFrame(start, a_.frameTime)) return;
    }
  }

 private:
  // A view's pixels into a buffer; the output, the fill colour and the roulette's tables follow
  // its size.
  bool Read(FrameSource from, std::vector<int32_t>& buffer) {
    const tk::Bitmap32& view = surfaces_.Source(from);
    if (!FullDepth(view)) return false;
    const bool resized = view.Width() != width_ || view.Height() != height_;
    width_ = view.Width();
    height_ = view.Height();
    buffer.resize(view.PixelCount());
    gdi::GetBitmapBits(view, static_cast<int64_t>(buffer.size() * sizeof(int32_t)), buffer.data());
    const tk::Bitmap32& target = surfaces_.Target();
    inPlace_ = target.Width() == width_ && target.Height() == height_;
    if (!inPlace_) output_.resize(buffer.size());
    fill_ = BlendFillColour(from == FrameSource::Kept ? surfaces_.TargetBackColor() : surfaces_.ArrivingBackColor());
    if (blend_ != Blend::Roulette || !(resized || radius_.empty())) return true;
    radius_.resize(buffer.size());
    angle_.resize(buffer.size());
    mask_.resize(buffer.size());
    return Done(tintrel_.ComputeModuleAndAngle(width_, height_, radius_.data(), angle_.data()));
  }

  static bool Done(const std::optional<int32_t>& result) { return result.value_or(0) != 0; }

  // A frame of T's size is computed straight into T's pixels; another size into a buffer first.
  int32_t* Output() { return inPlace_ ? reinterpret_cast<int32_t*>(surfaces_.Target().Data()) : output_.data(); }

  bool Compute(const BlendStep& s) {
    constexpr int32_t kPixelsPerBand = 1 << 16;
    const auto count = static_cast<int32_t>(view_.size());
    int32_t* out = Output();
    const int32_t* view = view_.data();
    switch (blend_) {
      case Blend::Fade:
        return InBands(count, kPixelsPerBand, [&](int32_t first, int32_t n) {
          return Done(tintrel_.Swapping(s.x, n, view + first, arriving_.data() + first, out + first));
        });
      case Blend::DipToBlack:
        return InBands(count, kPixelsPerBand, [&](int32_t first, int32_t n) {
          return Done(tintrel_.ChangeRelativeBrigtness(s.x, n, view + first, out + first));
        });
      case Blend::DipThroughBack:
        return InBands(count, kPixelsPerBand, [&](int32_t first, int32_t n) {
          return Done(tintrel_.FadeToColour(s.x, n, view + first, static_cast<int32_t>(fill_), out + first));
        });
      case Blend::Pixelate:  // a copy of one pixel per block: too little work to share out
        return Done(tintrel_.Pixelate(s.block, width_, height_, view, out));
      case Blend::Roulette:
        return Done(tintrel_.Desaguelate(s.x, kRouletteTurns, RouletteSense(a_.forward), width_, height_,
                                         static_cast<int32_t>(fill_), radius_.data(), angle_.data(), view_.data(), out,
                                         mask_.data()));
    }
    return false;
  }

  // A frame of another size goes into T whole, T showing its back colour where it does not reach.
  void Show() {
    if (!inPlace_) {
      surfaces_.Clear();
      gdi::SetBitmapBits(surfaces_.Target(), static_cast<int64_t>(output_.size() * sizeof(int32_t)), output_.data());
    }
    surfaces_.Refresh();
  }

  TransitionSurfaces& surfaces_;
  const Blend blend_;
  const EffectArguments& a_;
  platform::TintrelLibrary& tintrel_;
  int32_t width_ = -1, height_ = -1;
  bool inPlace_ = true;
  uint32_t fill_ = 0;
  std::vector<int32_t> view_, arriving_, output_, mask_;
  std::vector<double> radius_, angle_;
};

}  // namespace

int32_t BlendSteps(Blend blend, int16_t speed) {
  const double s = std::clamp<int16_t>(speed, 1, 10);
  switch (blend) {
    case Blend::Fade:
      return Nearest(40 - 3.6 * s);
    case Blend::Roulette:
      return Nearest(22 - 1.6 * s);
    default:
      return Nearest(20 - 1.8 * s);
  }
}

std::vector<BlendStep> BlendSchedule(Blend blend, int16_t speed, bool brighten) {
  const int32_t n = BlendSteps(blend, speed);
  std::vector<BlendStep> steps;
  if (blend == Blend::Fade) {
    for (int32_t i = 1; i < n; ++i) steps.push_back(StepOf(blend, FrameSource::Kept, i, n, 1));
    return steps;
  }
  // The dip to black darkens by negative shares.
  const double sign = blend == Blend::DipToBlack && !brighten ? -1 : 1;
  for (int32_t i = 1; i <= n; ++i) steps.push_back(StepOf(blend, FrameSource::Kept, i, n, sign));
  for (int32_t i = n - 1; i >= 1; --i) steps.push_back(StepOf(blend, FrameSource::Arriving, i, n, sign));
  return steps;
}

uint32_t BlendFillColour(uint32_t windowColour) {
  return modColourHelpers::SwapRedBlue(tk::TranslateColor(windowColour));
}

void PlayBlend(TransitionSurfaces& surfaces, Blend blend, const EffectArguments& a) {
  try {
    BlendRun(surfaces, blend, a).Play();
  } catch (const std::bad_alloc&) {
    // Too little memory for the buffers: the new view simply appears.
  }
}

}  // namespace slideshow
