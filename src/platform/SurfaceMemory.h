#pragma once

#include <cstdint>

#include "platform/toolkit/Bitmap.h"

namespace platform {

// Bitmap32::Allocate for pictures of many megabytes: the memory is asked for in huge pages where
// the system has them, so its first touch costs a few page faults instead of thousands (on a
// virtual machine that is most of the time a page's decode or resize takes). False, with an empty
// surface, when the size is refused or the memory is not there.
bool AllocateSurface(tk::Bitmap32& surface, int width, int height, uint32_t fill = 0);

}  // namespace platform
