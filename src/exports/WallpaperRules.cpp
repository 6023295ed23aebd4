/*
 * Works out from sizes and setting texts how a wallpaper is shrunk, turned and filtered, and
 * whether an automatic one is due. The functions share no state and do not call one another. A
 * setting text that matches no choice leaves the picture without that change.
 */
#include "exports/WallpaperRules.h"

#include <algorithm>
#include <cmath>

#include "core/ConfigAccess.h"
#include "core/modMainStart.h"
#include "ui/modColourHelpers.h"

namespace exports {
namespace {

constexpr int kMaxRadius = 10;

}  // namespace

// A 4000 x 3000 picture on a 1920 x 1080 screen gets the factor 0.48 and becomes 1920 x 1440, so
// the shorter side may still pass the screen's. The floor of 1 keeps a very thin picture from
// rounding to nothing.
WallpaperSize ReducedWallpaperSize(int screenWidth, int screenHeight, int width, int height) {
  const int longest = std::max(width, height);
  const double scale = longest > 0 ? static_cast<double>(std::max(screenWidth, screenHeight)) / longest : 1;
  if (scale >= 1) return {width, height};
  return {std::max(1, static_cast<int>(std::lround(width * scale))),
          std::max(1, static_cast<int>(std::lround(height * scale)))};
}

int WallpaperTurn(const std::string& orientation, int screenWidth, int screenHeight, int width, int height) {
  if (cfg::IsChoice(orientation, 2)) return 2;
  if (cfg::IsChoice(orientation, 3)) return 1;
  if (!cfg::IsChoice(orientation, 1) || screenWidth <= 0 || width <= 0 || height <= 0) return 0;
  const double s = static_cast<double>(screenHeight) / screenWidth;
  const double p = static_cast<double>(height) / width;
  // A quarter turn makes p into 1 / p. With s = 0.5625 and p = 1.5 the distances are 0.10 turned
  // and 0.94 unturned, so the picture turns, anticlockwise because the screen is wide.
  if (std::abs(s - 1 / p) < std::abs(s - p)) return s < 1 ? 1 : 2;
  return 0;
}

WallpaperFilters WallpaperFiltersOf(const std::string& smoothing, const std::string& brightness,
                                    const std::string& palette, const std::string& colour) {
  WallpaperFilters filters;
  const std::optional<int32_t> colourNumber = modMainStart::WholeNumberOf(colour);
  const bool dark = cfg::IsChoice(palette, 1);
  if (cfg::IsChoice(palette, 3)) {
    filters.palette = PaletteFilter::GreyScale;
  } else if (cfg::IsChoice(palette, 4)) {
    filters.palette = PaletteFilter::BlackWhite;
  } else if ((dark || cfg::IsChoice(palette, 2)) && colourNumber) {
    filters.palette = dark ? PaletteFilter::DarkColour : PaletteFilter::LightColour;
    filters.colour = modColourHelpers::SwapRedBlue(static_cast<uint32_t>(*colourNumber));
  }
  if (brightness != "0") {
    // Steps of five percent: "10" gives 0.5.
    if (const std::optional<double> step = modMainStart::NumberOf(brightness)) filters.brightness = *step * 5 / 100;
  }
  const std::optional<int32_t> radius = modMainStart::WholeNumberOf(smoothing);
  if (radius && *radius >= 0 && *radius <= kMaxRadius) filters.radius = *radius;
  return filters;
}

bool AutoWallpaperWanted(bool opened, bool closing, const std::string& automaticMode, bool onlyComics,
                         modMainStart::OpenModes openMode) {
  // Opening wins when both triggers are true.
  const char* wanted = opened ? "2" : closing ? "1" : nullptr;
  if (wanted == nullptr || automaticMode != wanted) return false;
  if (onlyComics) return openMode == modMainStart::OpenModes::Archive || openMode == modMainStart::OpenModes::Pdf;
  return openMode != modMainStart::OpenModes::Nothing;
}

}  // namespace exports
