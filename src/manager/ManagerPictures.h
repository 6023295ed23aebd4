#pragma once

#include "platform/surface/Surface.h"

class frmSearchCb;

// The comic manager's button pictures, drawn at its making: the folder picker, the search and
// stop pictures, the rating statistics, renaming and deleting.
namespace manager {

void SetManagerPictures(frmSearchCb& window);
// The renaming pencil on the face colour of a window, the rename dialog's picture (an image
// control shows the key colour a button hides).
tk::PictureRef RenamePicture(int size);

}  // namespace manager
