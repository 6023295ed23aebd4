#pragma once

#include <cstdint>
#include <string>

// Two players of another system that never run here: they are never found, their commands send
// nothing and return false, so the strip's commands go on to the next player.
namespace modWinamp {

bool FindWinamp();
bool WinampPlay();
bool WinampPause();
bool WinampPrevious();
bool WinampNext();
bool WinampVolumeUp();
bool WinampVolumeDown();
// False with "" ; the state is left as it was passed.
bool GetWinampSong(std::string& text, int16_t& state);

}  // namespace modWinamp

namespace modWinMedia {

bool FindWinMedia();
bool WinMediaPlayPause();
bool WinMediaPrevious();
bool WinMediaNext();
bool WinMediaVolumeUp();
bool WinMediaVolumeDown();

}  // namespace modWinMedia
