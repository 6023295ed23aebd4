#pragma once

#include <cstdint>

#include "platform/surface/Surface.h"

// The program's own artwork, drawn at load: its icon, the menu styles' check marks and the two
// sets of toolbar icons.
namespace LookPictures {

constexpr int kToolbarIconSize = 26;  // pixels: 390 twips at 96 dpi
constexpr int kCheckIconSize = 16;
constexpr int kFolderIconSize = 16;

// Toolbar icon k (1..17, in the order of the toolbar's buttons), with transparent surroundings:
// the light set has dark glyphs for a light toolbar, the dark set light glyphs for a dark one.
tk::PictureRef DrawToolbarIcon(int k, bool darkSet);

// The music strip's glyph `which` in the order of its buttons (0 play, 1 pause, 2 previous,
// 3 next, 4 volume down, 5 volume up) in `ink`, kMusicIconSize pixels a side, with transparent
// surroundings; nullptr for another number.
constexpr int kMusicIconSize = 12;
tk::PictureRef DrawMusicIcon(int which, uint32_t ink);

// A check mark of the given colour over a background (pixels, 0x00RRGGBB).
tk::PictureRef DrawCheckIcon(uint32_t mark, uint32_t background);

// The program's icon, size x size pixels (32 for the big icon, 16 for the small one).
tk::PictureRef DrawProgramIcon(int size);

// A padlock, size x size pixels, on a background (a pixel, 0x00RRGGBB): the password dialog's
// picture.
tk::PictureRef DrawPadlockIcon(int size, uint32_t background);

// The image-file picker's arrows: its two move buttons and the icons over its four list buttons,
// size x size pixels, on a background (a pixel, 0x00RRGGBB), or with transparent surroundings for
// a button.
enum class PickerIcon { Up, Down, Add, AddAll, Remove, RemoveAll };
tk::PictureRef DrawPickerIcon(PickerIcon icon, int size);
tk::PictureRef DrawPickerIcon(PickerIcon icon, int size, uint32_t background);

// The folder picture of the file pickers' buttons, keyed to stand on a button.
tk::PictureRef DrawFolderIcon();

}  // namespace LookPictures
