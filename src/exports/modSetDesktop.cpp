/*
 * Builds a wallpaper from the viewed pages or the document's first page and hands it to the
 * desktop. The pages are loaded into two picture boxes, composed in a third, reduced to the
 * screen, then turned and filtered, and the result is left in the wallpaper box. These boxes
 * belong to a shared resource form, so two builds must not overlap, and the automatic update stays
 * away on opening while the wallpaper dialog is in use. The automatic update also saves the result
 * to a file, sets it and empties the box; after a direct build the caller does that.
 */
#include "exports/modSetDesktop.h"

#include <array>
#include <optional>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "exports/WallpaperRules.h"
#include "imaging/modVisualFunctions.h"
#include "platform/desktop/Desktop.h"
#include "platform/gdi/Pictures.h"
#include "platform/gdi/Stretch.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Screen.h"
#include "ui/frmResources.h"
#include "viewer/PageWindow.h"
#include "viewer/ViewSettings.h"
#include "viewer/modComposePages.h"
#include "viewer/modViewerState.h"

namespace modSetDesktop {
namespace {

constexpr const char* kImageName = "pm_desktopimage.bmp";
constexpr const char* kTemporaryName = "pm_desktopimage_temp.bmp";
// The box that holds the wallpaper picture; 0 and 1 hold the pages, 3 their composition.
constexpr int kWallpaperBox = 2, kComposedBox = 3;

// The build asks for 32 bits a pixel, which every surface has.
static_assert(sizeof(*tk::Bitmap32().Data()) * 8 == 32);

// Drops the picture before shrinking the box to one pixel, so neither the image nor its size
// carries over into the next build.
void EmptyBox(tk::PictureBox& box) {
  box.SetPicture(nullptr);
  box.SetWidth(1);
  box.SetHeight(1);
}

tk::PictureBox& Box(int index) {
  return tk::FormOf<frmResources>().PictureDesktop[index];
}

// The primary screen in device pixels: the desktop shows the picture at that resolution.
std::array<int, 2> ScreenPixels() {
  const std::vector<tk::MonitorInfo> monitors = tk::Screen::Monitors();
  // No monitor gives 0 by 0, and the size rules have to cope with that; otherwise the first
  // monitor listed is taken as the primary one.
  if (monitors.empty()) return {0, 0};
  return {monitors.front().width, monitors.front().height};
}

// The pages into boxes 0 and 1; whether they are a pair. False when nothing is on screen.
std::optional<bool> LoadPages(const std::string& source) {
  tk::PictureBox& first = Box(0);
  tk::PictureBox& second = Box(1);
  // The second box is emptied before anything is decided, because the single-page returns below
  // leave it untouched.
  EmptyBox(second);
  if (cfg::IsChoice(source, 0) || cfg::IsChoice(source, 1)) {
    const std::array<tk::PictureBox*, 2>& shown = viewer::ShownPictures;
    // Without a first picture there is nothing to compose, which the caller must tell apart from a
    // single page; hence the empty optional and not false.
    if (shown[0] == nullptr || !shown[0]->Picture()) return std::nullopt;
    first.SetPicture(shown[0]->Picture());
    // -1 marks that no second page is current. Any of the three conditions makes this a single
    // page.
    if (modMainStart::CurrentPage[1] == -1 || shown[1] == nullptr || !shown[1]->Picture()) return false;
    second.SetPicture(shown[1]->Picture());
    return true;
  }
  // The cover: whole, with the view's filters, turned only by the turn-all items.
  modMainStart::IFileList& list = modMainStart::FileList();
  // An empty list gives an empty name, and the loader's found result then decides what is shown.
  const std::string firstPage = list.ListCount() > 0 ? list.List(0) : "";
  // A first page that is not found is replaced by the form's invalid-file picture, so this branch
  // still returns a value and the build goes on.
  if (!viewer::LoadPageAsViewed(first, firstPage, list.Tag()).found)
    first.SetPicture(tk::FormOf<frmResources>().ImageFileNotValid.Picture());
  return false;
}

// The composed picture brought down to the screen's longer side; never enlarged.
tk::PictureRef ScreenSizedPicture(const tk::Bitmap32& composed, const std::array<int, 2>& screen) {
  const exports::WallpaperSize size =
      exports::ReducedWallpaperSize(screen[0], screen[1], composed.Width(), composed.Height());
  // An unchanged size skips the resampling, which would cost time and could soften the image.
  if (size.width == composed.Width() && size.height == composed.Height()) return tk::MakePicture(composed);
  tk::Bitmap32 reduced;
  if (!reduced.AllocateForOverwrite(size.width, size.height) ||
      !gdi::StretchBltRetrying(reduced, 0, 0, size.width, size.height, composed, 0, 0, composed.Width(),
                               composed.Height(), gdi::HALFTONE))
    return nullptr;
  return tk::MakePicture(reduced);
}

// The filters take 32-bit pixels while the surface hands out its own data type; the assertion
// above ties the two sizes together. The pointer leads into the surface, so writing through it
// changes the picture.
int32_t* Pixels(tk::Bitmap32& surface) {
  return reinterpret_cast<int32_t*>(surface.Data());
}

// The turn and the filters on a copy of the picture; none when a step failed (the library missing
// or refusing, or no memory).
std::optional<tk::Bitmap32> Filtered(const tk::Bitmap32& picture, int turn, const exports::WallpaperFilters& filters) {
  platform::TintrelLibrary& tintrel = platform::Tintrel();
  // Success needs both a result and a nonzero one; an empty optional and 0 count as failures
  // alike.
  const auto done = [](std::optional<int32_t> result) { return result && *result != 0; };
  tk::Bitmap32 pixels;
  int w = picture.Width(), h = picture.Height();
  if (turn != 0) {
    // The turned surface swaps the sides: a 1200 by 800 picture needs one 800 wide and 1200 high.
    if (!pixels.AllocateForOverwrite(h, w) ||
        !done(tintrel.Rotate(static_cast<tintrel_rotate_type>(turn), w, h,
                             reinterpret_cast<const int32_t*>(picture.Data()), Pixels(pixels))))
      return std::nullopt;
    // From here w and h describe the turned pixels, as the smoothing below needs them.
    std::swap(w, h);
  } else {
    // The filters below write in place, so the copy needs pixels of its own; the caller keeps
    // showing the unfiltered picture if a later step fails.
    pixels = picture;
    if (!pixels.MakeWritable()) return std::nullopt;
  }
  const int32_t count = w * h;
  using exports::PaletteFilter;
  const auto colour = static_cast<int32_t>(filters.colour);
  // Starts as a success so that the None case passes the check after the switch.
  std::optional<int32_t> palette = 1;
  switch (filters.palette) {
    case PaletteFilter::GreyScale:
      palette = tintrel.GreyScale(count, Pixels(pixels), Pixels(pixels));
      break;
    case PaletteFilter::BlackWhite:
      palette = tintrel.BlackWhite(count, Pixels(pixels), Pixels(pixels));
      break;
    case PaletteFilter::DarkColour:
      palette = tintrel.ChangeBlackRGB(colour, count, Pixels(pixels));
      break;
    case PaletteFilter::LightColour:
      palette = tintrel.ChangeWhiteRGB(colour, count, Pixels(pixels));
      break;
    case PaletteFilter::None:
      break;
  }
  if (!done(palette)) return std::nullopt;
  // Brightness comes after the palette and works on its result; an unset value skips the step.
  if (filters.brightness &&
      !done(tintrel.ChangeRelativeBrigtness(*filters.brightness, count, Pixels(pixels), Pixels(pixels))))
    return std::nullopt;
  // Smoothing is the last step. Unlike the filters before it, it writes to a second surface, and a
  // radius below 1 returns the pixels as they are.
  if (filters.radius < 1) return pixels;
  tk::Bitmap32 smoothed;
  if (!smoothed.AllocateForOverwrite(w, h) ||
      !done(tintrel.Smooth(1, filters.radius, 1.0, w, h, Pixels(pixels), Pixels(smoothed))))
    return std::nullopt;
  return smoothed;
}

}  // namespace

bool GetCurrentWallpaper(std::string& style, std::string& path) {
  return platform::Wallpaper::Get(style, path);
}

bool SetWallpaper(const std::string& style, const std::string& path, std::string* reason) {
  return platform::Wallpaper::Set(style, path, reason);
}

void GetDesktopImagePaths(std::string& image, std::string& temporary) {
  // Both files go beside the settings file, and the separator is added here because the names are
  // simply appended.
  const std::string folder =
      modManageFiles::AddBackslash(modManageFiles::GetFolderOrSelf(modMainStart::AppConfig.ConfigFile.GetPath()));
  image = folder + kImageName;
  temporary = folder + kTemporaryName;
}

bool BuildDesktopPicture(const std::string& orientation, const std::string& smoothing, const std::string& brightness,
                         const std::string& palette, const std::string& colour, const std::string& source) {
  tk::PictureBox& composed = Box(kComposedBox);
  tk::PictureBox& wallpaper = Box(kWallpaperBox);
  // Cleared at the start, so a build that fails leaves the box empty and not with an earlier
  // wallpaper.
  EmptyBox(composed);
  EmptyBox(wallpaper);
  const std::optional<bool> pair = LoadPages(source);
  // When no page was loaded the composed box stays empty, and the missing picture below ends the
  // build with false.
  if (pair) viewer::ComposePageImage(*pair, {&Box(0), &Box(1)}, composed, viewer::CurrentViewSettings());
  EmptyBox(Box(0));
  EmptyBox(Box(1));
  // The reference keeps the composed picture alive while its box is emptied; the page boxes have
  // already been released, before the reduced copy needs memory.
  const tk::PictureRef whole = composed.Picture();
  EmptyBox(composed);
  if (!whole) return false;
  const std::array<int, 2> screen = ScreenPixels();
  const tk::PictureRef reduced = ScreenSizedPicture(*whole, screen);
  if (!reduced) return false;
  wallpaper.SetScaleMode(tk::vbPixels);
  // The plain picture goes in before the filters run and remains the result if Filtered gives
  // nothing.
  wallpaper.SetPicture(reduced);
  // The turn is judged on the reduced picture's sides against the screen's.
  const int turn = exports::WallpaperTurn(orientation, screen[0], screen[1], reduced->Width(), reduced->Height());
  const exports::WallpaperFilters filters = exports::WallpaperFiltersOf(smoothing, brightness, palette, colour);
  if (turn == 0 && !filters.Any()) return true;
  if (std::optional<tk::Bitmap32> result = Filtered(*reduced, turn, filters))
    wallpaper.SetPicture(tk::MakePicture(*result));
  return true;
}

void UpdateAutoWallpaper(bool opened, bool closing) {
  // The dialog works on the same boxes and decides the wallpaper itself.
  if (opened && modMainStart::WallpaperDialogOpen) return;
  if (!exports::AutoWallpaperWanted(opened, closing, modMainStart::Setting(cfg::kAutoWallpaperSlot),
                                    cfg::Flag(cfg::kWallpaperWhileOpenSlot), modMainStart::OpenMode))
    return;
  // The automatic mode doubles as the picture source: "1" takes the page on screen, and "2" falls
  // through to the first page in LoadPages.
  if (!BuildDesktopPicture(
          modMainStart::Setting(cfg::kWallpaperOrientationSlot), modMainStart::Setting(cfg::kWallpaperSmoothingSlot),
          modMainStart::Setting(cfg::kWallpaperBrightnessSlot), modMainStart::Setting(cfg::kWallpaperPaletteSlot),
          modMainStart::Setting(cfg::kWallpaperColourSlot), modMainStart::Setting(cfg::kAutoWallpaperSlot)))
    return;
  std::string image, temporary;
  GetDesktopImagePaths(image, temporary);
  const tk::PictureRef picture = Box(kWallpaperBox).Picture();
  // The wallpaper is set only after the file was saved. No reason is asked for, so a refusal
  // passes without a message.
  if (picture && gdi::SavePicture(*picture, image)) SetWallpaper(modMainStart::Setting(cfg::kWallpaperTypeSlot), image);
  // Runs whether or not saving and setting worked, so the picture does not stay in memory between
  // updates.
  EmptyDesktopPicture();
}

void EmptyDesktopPicture() {
  EmptyBox(Box(kWallpaperBox));
}

}  // namespace modSetDesktop
