/*
 * Translates the filter settings' texts into numbers through small tables and linear scales,
 * narrows the margin search for long pages, and decides whether cropping or any improvement is
 * wanted. The functions that take settings, sizes or modes as arguments work from those alone,
 * while the parameterless ones first read the configuration and the open document.
 * ImprovementWanted mixes the two.
 */
#include "imaging/PageFilterArguments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/TextEncoding.h"

namespace modVisualFunctions {
namespace {

struct Levels {
  double fraction, maxGain;
};
constexpr std::array<Levels, 4> kLevels = {{{0, 1.0}, {0.06, 1.2}, {0.11, 1.45}, {0.16, 1.8}}};
constexpr std::array<double, 4> kContrast = {1.0, 1.15, 1.35, 1.9};
// Indexed by the setting's number. Row 5 only fills the place of "no smoothing": its zeros go with
// a false smoothing flag.
constexpr std::array<SmoothingArguments, 11> kSmoothing = {{{0, 3, 1.35},
                                                            {0, 2, 1.4},
                                                            {0, 1, 1.25},
                                                            {0, 1, 1.7},
                                                            {0, 1, 2.5},
                                                            {0, 0, 0},
                                                            {1, 1, 11.0},
                                                            {1, 1, 4.0},
                                                            {1, 1, 1.0},
                                                            {1, 2, 1.3},
                                                            {1, 3, 1.3}}};
constexpr SmoothingArguments kOtherSmoothing = {0, 1, 1.0};

// The row of a text "0" to "<rows - 1>"; none for any other text.
std::optional<size_t> RowOf(const std::string& text, size_t rows) {
  // The match is on the exact text, so "1" finds row 1 but "01" finds none.
  for (size_t row = 0; row < rows; ++row)
    if (text == std::to_string(row)) return row;
  return std::nullopt;
}

// A setting that should be a whole number; one that is not counts as the neutral 5.
int32_t WholeOrNeutral(const std::string& text) {
  const std::optional<double> value = modMainStart::NumberOf(text);
  // The bound keeps both the conversion and the later multiplication by 10 within 32 bits. A text
  // such as "7.5" counts as 5.
  if (!value || *value != std::trunc(*value) || std::fabs(*value) > 1e6) return 5;
  return static_cast<int32_t>(*value);
}

}  // namespace

FilterSettings CurrentFilterSettings() {
  const auto& config = modMainStart::AppConfig;
  // The order must follow the fields of FilterSettings: the first five are all texts, so a swapped
  // pair would still compile.
  return {config.Slot(cfg::kNormaliseSlot),  config.Slot(cfg::kContrastSlot),   config.Slot(cfg::kSharpeningSlot),
          config.Slot(cfg::kBrightnessSlot), config.Slot(cfg::kSaturationSlot), modMainStart::PaletteMode};
}

FilterArguments FilterArgumentsOf(const FilterSettings& settings) {
  FilterArguments a;
  // Texts outside the tables (the start's validation lets none through) act as their neutral row.
  const size_t levels = RowOf(settings.levels, kLevels.size()).value_or(0);
  const size_t contrast = RowOf(settings.contrast, kContrast.size()).value_or(0);
  a.levelsFraction = kLevels[levels].fraction;
  a.maxGain = kLevels[levels].maxGain;
  a.strength = kContrast[contrast];
  const int32_t brightness = WholeOrNeutral(settings.brightness);
  // Ten units for each step away from 5: "8" gives 30, "0" gives -50.
  a.brightness = (brightness - 5) * 10;
  const int32_t saturation = WholeOrNeutral(settings.saturation);
  // The two slopes meet at 0 for "5": "0" gives -1.0, "2" gives -0.6 and "10" gives 1.25.
  a.saturation = (saturation - 5) * (saturation <= 5 ? 0.2 : 0.25);
  // Only the exact text "5" clears the flag, so a text that names no row still smooths, with the
  // values of kOtherSmoothing.
  a.smoothing = settings.smoothing != "5";
  const std::optional<size_t> smoothing = RowOf(settings.smoothing, kSmoothing.size());
  a.smooth = smoothing ? kSmoothing[*smoothing] : kOtherSmoothing;
  a.paletteMode = settings.paletteMode;
  // Judged by the rows found, not the texts, so an unknown levels or contrast text counts as
  // unchanged. Saturation, smoothing and palette are left to the neutral flag below.
  a.toneChanged = levels != 0 || contrast != 0 || brightness != 5;
  a.neutral = !a.toneChanged && !a.smoothing && saturation == 5 && a.paletteMode == 0;
  return a;
}

CropArguments CropArgumentsFor(int32_t width, int32_t height, bool autoBackground) {
  CropArguments c;
  // A size that is not positive skips the divisions and keeps the divisor at 1.
  if (width > 0 && height > 0) {
    const float across = static_cast<float>(static_cast<double>(width) / height);
    const float down = static_cast<float>(static_cast<double>(height) / width);
    // A 1000 x 4000 page has a ratio of 4, so k is 2 and the start fraction falls from 0.003 to
    // 0.0015. A ratio of exactly 2 still leaves k at 1.
    if (across > 2.0f)
      c.k = across / 2.0f;
    else if (down > 2.0f)
      c.k = down / 2.0f;
    // The cap takes hold for ratios above 20.
    c.k = std::min(c.k, 10.0f);
  }
  c.startFraction = 0.003 / c.k;
  c.stepFraction = 0.1 / c.k;
  c.shortSideFraction = 0.0025 / c.k;
  c.longSideFraction = 0.015 / c.k;
  c.marginKept = autoBackground ? 2 : 0;
  return c;
}

bool IsComicArchive(modMainStart::OpenModes openMode, const std::string& containerPath) {
  // The mode is tested first, so a path with a comic extension does not count unless it was opened
  // as an archive.
  if (openMode != modMainStart::OpenModes::Archive) return false;
  const std::string extension = platform::LowerCase1252(modManageFiles::GetExtension(containerPath));
  return extension == "cbr" || extension == "cba" || extension == "cbz" || extension == "cbt" || extension == "cb7";
}

bool IsComicArchiveOpen() {
  return IsComicArchive(modMainStart::OpenMode, modMainStart::FileList().Tag());
}

bool MarginCropWanted(const std::string& setting, modMainStart::OpenModes openMode, const std::string& containerPath) {
  if (cfg::IsChoice(setting, 1)) return true;
  return cfg::IsChoice(setting, 2) && IsComicArchive(openMode, containerPath);
}

bool ImprovementWanted(const std::string& containerPath, bool asciiView) {
  // One reason is enough, and the margin setting is looked at only when normalisation is off. The
  // path is the caller's, but the open mode is the one in force.
  return !cfg::Is(cfg::kNormColorSlot, 0) ||
         MarginCropWanted(modMainStart::AppConfig.Slot(cfg::kReduceMarginSlot), modMainStart::OpenMode,
                          containerPath) ||
         asciiView;
}

bool MarginCropWanted() {
  // The file list's tag serves as the container path here.
  return MarginCropWanted(modMainStart::AppConfig.Slot(cfg::kReduceMarginSlot), modMainStart::OpenMode,
                          modMainStart::FileList().Tag());
}

}  // namespace modVisualFunctions
