/*
 * Finds a media player of the session and passes it media commands. Each call asks the platform
 * for the player list anew, so nothing is remembered between calls. The search and the title use
 * the player that GenericOf picks, while the commands go to the first player of the list, so the
 * two can concern different players.
 */
#include "mainwindow/players/modWinAudioGeneric.h"

#include "mainwindow/players/PlayerTitles.h"

namespace modWinAudioGeneric {
namespace {

using platform::CurrentMusicPlayers;
using platform::PlayerCommand;

// The most recently active player of all, if any.
std::optional<platform::MusicPlayerStatus> Latest() {
  std::vector<platform::MusicPlayerStatus> players = CurrentMusicPlayers().Players();
  if (players.empty()) return std::nullopt;
  // Relies on the list coming with the most recently active player first; nothing is sorted here.
  return players.front();
}

bool Send(PlayerCommand command) {
  if (const auto player = Latest()) CurrentMusicPlayers().Send(player->busName, command);
  return true;
}

bool StepVolume(bool up) {
  const auto player = Latest();
  // The new volume is stepped from the current one, so a player that reports none gets no command.
  if (player && player->volume)
    CurrentMusicPlayers().SetVolume(player->busName, mainwindow::players::SteppedVolume(*player->volume, up));
  return true;
}

}  // namespace

bool FindMusicPlayerWindow() {
  return mainwindow::players::GenericOf(CurrentMusicPlayers().Players()).has_value();
}

bool GetGenericPlayerTitle(std::string& text, int16_t& state) {
  // Both outputs are set before the search, so the early return leaves "" and -1.
  text.clear();
  state = -1;
  const auto player = mainwindow::players::GenericOf(CurrentMusicPlayers().Players());
  if (!player) return false;
  state = mainwindow::players::PlayerStateOf(player->playbackStatus);
  text = mainwindow::players::SongTitleOf(*player);
  return true;
}

bool MediaPlayPause() {
  return Send(PlayerCommand::PlayPause);
}

bool MediaNextTrack() {
  return Send(PlayerCommand::Next);
}

bool MediaPreviousTrack() {
  return Send(PlayerCommand::Previous);
}

bool MediaVolumeUp() {
  return StepVolume(true);
}

bool MediaVolumeDown() {
  return StepVolume(false);
}

}  // namespace modWinAudioGeneric
