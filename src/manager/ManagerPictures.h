#pragma once

#include "platform/surface/Surface.h"

class frmSearchCb;

// The comic manager's button pictures, drawn at its making: the folder picker, the search and
// stop pictures, the rating statistics, renaming and deleting.
namespace manager {

void SetManagerPictures(frmSearchCb& window);
// The renaming pencil, also the rename dialog's picture.
tk::PictureRef RenamePicture(int size);

}  // namespace manager
