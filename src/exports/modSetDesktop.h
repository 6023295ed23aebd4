#pragma once

#include <string>

// The desktop wallpaper made from what the reader looks at: the page or pair on screen, or the
// open document's first page, composed, brought down to the screen, turned to suit it and filtered
// through tintrel into frmResources.PictureDesktop(2); saved as a BMP file beside the settings and
// set through the desktop layer. Its settings are cfg::kWallpaperWhileOpenSlot and cfg::kWallpaperTypeSlot to
// cfg::kWallpaperPreviewSlot.
namespace modSetDesktop {

// The wallpaper set now (style "0", "1" or "2", left as it was for the desktop's other styles);
// on failure style "-1" and path "".
bool GetCurrentWallpaper(std::string& style, std::string& path);
// Makes the file the wallpaper with the style ("0" stretched, "1" centred, "2" tiled; another text
// sets only the file). False, with the desktop layer's reason when asked for, when it was refused.
bool SetWallpaper(const std::string& style, const std::string& path, std::string* reason = nullptr);
// "pm_desktopimage.bmp" and "pm_desktopimage_temp.bmp" in the settings file's folder.
void GetDesktopImagePaths(std::string& image, std::string& temporary);
// Builds the wallpaper picture into frmResources.PictureDesktop(2) from the texts of
// cfg::kWallpaperOrientationSlot to cfg::kAutoWallpaperSlot: a source of "0" or "1" takes the page or pair on screen,
// any other the document's first page. False when there was no picture to build from; a filter that fails leaves the
// plain picture brought down to the screen, which is still a wallpaper.
bool BuildDesktopPicture(const std::string& orientation, const std::string& smoothing, const std::string& brightness,
                         const std::string& palette, const std::string& colour, const std::string& source);
// The automatic modes: `opened` (4 s after a page list started) sets the cover when cfg::kAutoWallpaperSlot is
// "2", `closing` the page on screen when it is "1"; built, saved into "pm_desktopimage.bmp" and set
// quietly. Nothing happens on opening while the wallpaper dialog is open.
void UpdateAutoWallpaper(bool opened, bool closing);
// Empties the wallpaper picture (its memory goes back).
void EmptyDesktopPicture();

}  // namespace modSetDesktop
