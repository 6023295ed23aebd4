// The page filters: margin cropping and the colour filters on a freshly loaded page, all pixel work
// done by the filter library on the box's own pixels.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "imaging/PageFilterArguments.h"
#include "imaging/modVisualFunctions.h"
#include "language/CLanguage.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Units.h"

namespace modVisualFunctions {
namespace {

using Failure = std::optional<std::string>;

// What a library call that did not run or did nothing says to the user.
std::string CallFailure(std::optional<int32_t> result, const char* function) {
  platform::TintrelLibrary& library = platform::Tintrel();
  if (!result) return library.FileName() + ": " + function + " not found";
  return std::string(function) + " of " + library.FileName() + " failed";
}

// A page's pixels as the library reads them: `count` values from `pixels`, width x height.
struct Pixels {
  const uint32_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  int32_t Count() const { return width * height; }
  const int32_t* Source() const { return reinterpret_cast<const int32_t*>(pixels); }
};

int32_t* Destination(tk::Bitmap32& buffer) {
  return reinterpret_cast<int32_t*>(buffer.Data());
}

// One call to ApplyImageFilters.
class FilterRun {
 public:
  FilterRun(tk::PictureBox& target, bool normalColour)
      : target_(target),
        cropWanted_(MarginCropWanted()),
        // A failure earlier in the same job or pair switched the improvement off for good.
        normalColour_(normalColour && !cfg::Is(cfg::kNormColorSlot, 0)),
        args_(FilterArgumentsOf(CurrentFilterSettings())) {}

  FilterResult Run();

 private:
  Failure Crop();
  Failure Colour();
  Failure Fused();
  Failure Chain();
  // The next buffer a filter step writes: the size of the current page, never the one it reads.
  Failure NextBuffer(tk::Bitmap32*& next);
  void UseAsCurrent(const tk::Bitmap32& buffer) { current_ = {buffer.Data(), buffer.Width(), buffer.Height()}; }
  // The final pixels, or the cropped page, become the target's picture.
  void ShowResult();
  FilterResult Fail(const std::string& description);

  tk::PictureBox& target_;
  const bool cropWanted_;
  const bool normalColour_;
  const FilterArguments args_;
  bool cropDone_ = false;
  tk::Bitmap32 page_;  // the drawn image as it came (shares its pixels)
  Pixels current_;
  // The crop's output: the cropped page is its first W' x H' values.
  tk::Bitmap32 cropped_;
  int32_t croppedWidth_ = 0, croppedHeight_ = 0;
  // The colour steps write these in turn; `final_` is the last one written.
  tk::Bitmap32 buffers_[2];
  tk::Bitmap32* final_ = nullptr;
};

FilterResult FilterRun::Run() {
  const bool colourWanted = normalColour_ && !args_.neutral;
  if (!cropWanted_ && !colourWanted) return {};
  target_.SetScaleMode(tk::vbPixels);
  page_ = target_.Image();
  if (page_.Empty()) return {};  // a box without pixels has nothing to filter
  UseAsCurrent(page_);
  if (cropWanted_) {
    if (Failure failure = Crop()) return Fail(*failure);
    cropDone_ = true;
  }
  if (normalColour_) {
    if (Failure failure = Colour()) return Fail(*failure);
  }
  ShowResult();
  return {};
}

Failure FilterRun::Crop() {
  const CropArguments c = CropArgumentsFor(current_.width, current_.height, !cfg::Is(cfg::kAutoBackColourSlot, 0));
  if (!cropped_.AllocateForOverwrite(current_.width, current_.height)) return kOutOfMemory;
  int32_t width = 0, height = 0;
  const std::optional<int32_t> result = platform::Tintrel().CropMarg(
      current_.width, current_.height, current_.Source(), c.startFraction, c.stepFraction, c.extraAttempts,
      c.blocksNeeded, c.marginKept, c.shortSideFraction, c.longSideFraction, c.threshold, c.referenceFactor, &width,
      &height, Destination(cropped_));
  if (!result) return CallFailure(result, "tintrel_CropMarg");
  // Nothing worth cropping, or sizes the library should never give back: the page stays whole.
  if (*result == 0 || width <= 0 || height <= 0 || width > current_.width || height > current_.height) {
    cropped_.Release();
    return std::nullopt;
  }
  croppedWidth_ = width;
  croppedHeight_ = height;
  current_ = {cropped_.Data(), width, height};
  target_.SetPicture(nullptr);
  target_.SetWidth(width * tk::TwipsPerPixelX());
  target_.SetHeight(height * tk::TwipsPerPixelY());
  return std::nullopt;
}

Failure FilterRun::Colour() {
  return args_.toneChanged ? Fused() : Chain();
}

Failure FilterRun::NextBuffer(tk::Bitmap32*& next) {
  next = final_ == &buffers_[0] ? &buffers_[1] : &buffers_[0];
  if (!next->AllocateForOverwrite(current_.width, current_.height)) return kOutOfMemory;
  return std::nullopt;
}

// Levels, contrast, brightness and saturation (and the smoothing) in one call, then the palette.
Failure FilterRun::Fused() {
  tk::Bitmap32* next = nullptr;
  if (Failure failure = NextBuffer(next)) return failure;
  platform::TintrelLibrary& tintrel = platform::Tintrel();
  const FilterArguments& a = args_;
  std::optional<int32_t> result;
  const char* function = nullptr;
  if (!a.smoothing) {
    function = "tintrel_NormalizeColorsBrightSaturation";
    result = tintrel.NormalizeColorsBrightSaturation(a.strength, a.brightness, a.saturation, a.levelsFraction,
                                                     a.levelsFraction, a.maxGain, current_.Count(), current_.Source(),
                                                     Destination(*next));
  } else {
    function = "tintrel_NormalizeColorsBrightSaturationSmooth";
    result = tintrel.NormalizeColorsBrightSaturationSmooth(a.smooth.mode, a.smooth.radius, a.smooth.weight,
                                                           current_.width, current_.height, a.strength, a.brightness,
                                                           a.saturation, a.levelsFraction, a.levelsFraction, a.maxGain,
                                                           current_.Count(), current_.Source(), Destination(*next));
  }
  if (result != 1) return CallFailure(result, function);
  final_ = next;
  UseAsCurrent(*final_);
  if (a.paletteMode != 1 && a.paletteMode != 2) return std::nullopt;
  if (Failure failure = NextBuffer(next)) return failure;
  function = a.paletteMode == 1 ? "tintrel_GreyScale" : "tintrel_BlackWhite";
  result = a.paletteMode == 1 ? tintrel.GreyScale(current_.Count(), current_.Source(), Destination(*next))
                              : tintrel.BlackWhite(current_.Count(), current_.Source(), Destination(*next));
  if (result != 1) return CallFailure(result, function);
  final_ = next;
  return std::nullopt;
}

// Smoothing, then grey or black and white, then saturation: each step that runs reads what the
// one before wrote.
Failure FilterRun::Chain() {
  platform::TintrelLibrary& tintrel = platform::Tintrel();
  const FilterArguments& a = args_;
  auto step = [&](const char* function, auto call) -> Failure {
    tk::Bitmap32* next = nullptr;
    if (Failure failure = NextBuffer(next)) return failure;
    const std::optional<int32_t> result = call(Destination(*next));
    if (result != 1) return CallFailure(result, function);
    final_ = next;
    UseAsCurrent(*final_);
    return std::nullopt;
  };
  const Pixels& in = current_;
  Failure failure;
  if (a.smoothing)
    failure = step("tintrel_Smooth", [&](int32_t* out) {
      return tintrel.Smooth(a.smooth.mode, a.smooth.radius, a.smooth.weight, in.width, in.height, in.Source(), out);
    });
  if (!failure && a.paletteMode == 1)
    failure = step("tintrel_GreyScale", [&](int32_t* out) { return tintrel.GreyScale(in.Count(), in.Source(), out); });
  if (!failure && a.paletteMode == 2)
    failure =
        step("tintrel_BlackWhite", [&](int32_t* out) { return tintrel.BlackWhite(in.Count(), in.Source(), out); });
  if (!failure && a.saturation != 0)
    failure = step("tintrel_ChangeSaturation",
                   [&](int32_t* out) { return tintrel.ChangeSaturation(in.Count(), in.Source(), a.saturation, out); });
  return failure;
}

void FilterRun::ShowResult() {
  if (final_ != nullptr) {
    target_.SetPicture(tk::MakePicture(*final_));
  } else if (cropDone_ && croppedWidth_ > 0) {
    // The cropped page fills the start of the crop's buffer; the picture takes exactly that.
    tk::Bitmap32 page;
    if (page.AllocateForOverwrite(croppedWidth_, croppedHeight_)) {
      std::copy_n(std::as_const(cropped_).Data(), page.PixelCount(), page.Data());
      target_.SetPicture(tk::MakePicture(page));
    }
  } else {
    target_.SetPicture(target_.ImagePicture());
  }
  target_.Refresh();
}

FilterResult FilterRun::Fail(const std::string& description) {
  if (cropDone_) {
    final_ = nullptr;  // the cropped page, unfiltered, rather than a blank one
    ShowResult();
  }
  const bool cropSwitchedOff = cropWanted_ && !cropDone_;
  if (cropSwitchedOff) modMainStart::AppConfig.ChangeSetting(cfg::kReduceMarginSlot, "0");
  if (normalColour_) {
    core::CoreHooks& hooks = core::CurrentCoreHooks();
    hooks.SetNormColorChecked(false);
    hooks.ShowFilterButtonActive(false);
    modMainStart::AppConfig.ChangeSetting(cfg::kNormColorSlot, "0");
  }
  modMainStart::ShowGuardedBox(
      AppLanguage.GetString("ERROR") + " " + AppLanguage.GetString("FRM1_MENU_FILTERGENERIC") + ": " + description,
      tk::vbExclamation, "");
  return {.ok = false, .marginCropSwitchedOff = cropSwitchedOff};
}

}  // namespace

FilterResult ApplyImageFilters(tk::PictureBox& target, bool normalColour) {
  return FilterRun(target, normalColour).Run();
}

}  // namespace modVisualFunctions
