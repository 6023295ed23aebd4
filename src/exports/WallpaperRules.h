#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/OpenModes.h"

// The wallpaper's plain rules: its size on the screen, its turn, the filters its settings ask
// for and when an automatic mode builds one. Sizes are in pixels.
namespace exports {

struct WallpaperSize {
  int width = 0, height = 0;
  bool operator==(const WallpaperSize&) const = default;
};

// The picture's longer side brought down to the screen's longer side (both sides by the same
// factor, whole pixels); a picture no longer than that keeps its size.
WallpaperSize ReducedWallpaperSize(int screenWidth, int screenHeight, int width, int height);

// The quarter turn (tintrel's type: 1 anticlockwise, 2 clockwise, 0 none) for an orientation text:
// "2" clockwise, "3" anticlockwise, "1" whichever shape matches the screen better (ties: none),
// anything else none.
int WallpaperTurn(const std::string& orientation, int screenWidth, int screenHeight, int width, int height);

enum class PaletteFilter { None, GreyScale, BlackWhite, DarkColour, LightColour };

// What the filter texts ask for, in the order the filters run.
struct WallpaperFilters {
  PaletteFilter palette = PaletteFilter::None;
  uint32_t colour = 0;               // the dark or light colour as a pixel, 0x00RRGGBB
  std::optional<double> brightness;  // the library's strength, -1 (black) to 1 (white)
  int radius = 0;                    // smoothing; 0 none
  bool Any() const { return palette != PaletteFilter::None || brightness || radius > 0; }
};

// `colour` is the window colour's decimal text (0x00BBGGRR). A radius outside 0 to 10, or a text
// that is no number, smooths nothing; palettes 1 and 2 need a colour that is a number.
WallpaperFilters WallpaperFiltersOf(const std::string& smoothing, const std::string& brightness,
                                    const std::string& palette, const std::string& colour);

// Whether a trigger (a document opened, or the program closing; the first true one decides) calls
// for a wallpaper: the automatic mode (cfg::kAutoWallpaperSlot) "2" on opening, "1" on closing, and a document open
// (`openMode` not Nothing), an archive or a converted document (Archive or Pdf) when `onlyComics`
// (cfg::kWallpaperWhileOpenSlot).
bool AutoWallpaperWanted(bool opened, bool closing, const std::string& automaticMode, bool onlyComics,
                         modMainStart::OpenModes openMode);

}  // namespace exports
