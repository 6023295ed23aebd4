#pragma once

#include <cstdint>
#include <string>

// The Spotify player: the session's player whose bus name is org.mpris.MediaPlayer2.spotify.
// The commands return false and send nothing when it does not run.
namespace modWinSpotify {

bool FindSpotifyWindow();
bool SpotifyPlayPause();
bool SpotifyNextTrack();
bool SpotifyPreviousTrack();
// A player without a volume to set is left alone (still true).
bool SpotifyVolumeUp();
bool SpotifyVolumeDown();

// The song and state (PlayerState: 0 playing, 1 stopped, 2 paused, -1 unknown); a paused player
// gives "" and 2. False, "" and -1 when it does not run.
bool GetSpotifySong(std::string& text, int16_t& state);

}  // namespace modWinSpotify
