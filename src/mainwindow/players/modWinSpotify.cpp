/*
 * Finds the Spotify player in the session's list and sends it commands or reads its song. Each
 * function looks the player up again, so one that starts or ends between two calls is noticed. The
 * public commands only choose the argument for Send or StepVolume, which do the lookup and give
 * the result.
 */
#include "mainwindow/players/modWinSpotify.h"

#include "mainwindow/players/PlayerTitles.h"

namespace modWinSpotify {
namespace {

using mainwindow::players::SpotifyOf;
using platform::CurrentMusicPlayers;
using platform::PlayerCommand;

bool Send(PlayerCommand command) {
  const auto spotify = SpotifyOf(CurrentMusicPlayers().Players());
  if (!spotify) return false;
  CurrentMusicPlayers().Send(spotify->busName, command);
  return true;
}

bool StepVolume(bool up) {
  const auto spotify = SpotifyOf(CurrentMusicPlayers().Players());
  if (!spotify) return false;
  // From here the result only says that the player was found, not that its volume changed.
  if (spotify->volume)
    CurrentMusicPlayers().SetVolume(spotify->busName, mainwindow::players::SteppedVolume(*spotify->volume, up));
  return true;
}

}  // namespace

bool FindSpotifyWindow() {
  return SpotifyOf(CurrentMusicPlayers().Players()).has_value();
}

bool SpotifyPlayPause() {
  return Send(PlayerCommand::PlayPause);
}

bool SpotifyNextTrack() {
  return Send(PlayerCommand::Next);
}

bool SpotifyPreviousTrack() {
  return Send(PlayerCommand::Previous);
}

bool SpotifyVolumeUp() {
  return StepVolume(true);
}

bool SpotifyVolumeDown() {
  return StepVolume(false);
}

bool GetSpotifySong(std::string& text, int16_t& state) {
  text.clear();
  state = -1;
  const auto spotify = SpotifyOf(CurrentMusicPlayers().Players());
  if (!spotify) return false;
  state = mainwindow::players::PlayerStateOf(spotify->playbackStatus);
  // State 2 is paused; the text then stays "" from the clear above.
  if (state != 2) text = mainwindow::players::SongTitleOf(*spotify);
  return true;
}

}  // namespace modWinSpotify
