#pragma once

#include <cstdint>
#include <string>

// Any other player of the session (the most recently active one), and the media operations,
// which go to the most recently active player of all, whichever it is.
namespace modWinAudioGeneric {

bool FindMusicPlayerWindow();

// The song and state of that player; false, "" and -1 when there is none.
bool GetGenericPlayerTitle(std::string& text, int16_t& state);

// Always true, as a media key is, even when no player takes it.
bool MediaPlayPause();
bool MediaNextTrack();
bool MediaPreviousTrack();
bool MediaVolumeUp();
bool MediaVolumeDown();

}  // namespace modWinAudioGeneric
