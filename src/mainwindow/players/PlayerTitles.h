#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/players/MusicPlayers.h"

// What the title readers and the commands make of the players a round finds: which player fills
// which slot, the song's title as the strip shows it, the play state, and the volume steps.
namespace mainwindow::players {

// The bus name of the player in the Spotify slot.
inline constexpr const char* kSpotifyBusName = "org.mpris.MediaPlayer2.spotify";
// The longest title shown, in characters; a longer one is cut and ".." added.
inline constexpr size_t kTitleMaxCharacters = 45;
// One volume step: the player's volume moves by this share of its full scale.
inline constexpr double kVolumeStep = 35.0 / 255.0;

// The Spotify player of a round, and the most recently active other one (the generic slot).
std::optional<platform::MusicPlayerStatus> SpotifyOf(const std::vector<platform::MusicPlayerStatus>& players);
std::optional<platform::MusicPlayerStatus> GenericOf(const std::vector<platform::MusicPlayerStatus>& players);

// 0 playing, 1 stopped, 2 paused, -1 anything else.
int16_t PlayerStateOf(const std::string& playbackStatus);

// Text from another process without control or bidirectional characters (bytes that are no
// UTF-8 go too).
std::string CleanMetadataText(const std::string& text);

// Artists (joined by ", ") and title joined by " - ", then every " - " becomes "-"; without
// artists the title, without a title the file name of the address; ".mp3" and ".MP3" removed;
// longer than 45 characters: the first 45 and "..", never splitting a character. Every "&" is
// doubled, as the title's label shows it.
std::string SongTitleOf(const platform::MusicPlayerStatus& player);

// The volume one step up or down from `volume`, within 0..1.
double SteppedVolume(double volume, bool up);

}  // namespace mainwindow::players
