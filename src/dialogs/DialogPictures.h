#pragma once

#include "platform/surface/Surface.h"

// The pictures of the information windows, compiled into the program from
// src/dialogs/pictures (drawn by its make-pictures script), each decoded once per run.
namespace dialogs {

tk::PictureRef DonationButtonPicture();  // 218 x 47

// The hidden pictures.
tk::PictureRef FigurePicture();    // 115 x 115
tk::PictureRef TurtlePicture();    // 139 x 141
tk::PictureRef CatPicture();       // 115 x 115
tk::PictureRef CostumesPicture();  // 115 x 115

}  // namespace dialogs
