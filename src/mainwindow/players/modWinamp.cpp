/*
 * Answers for two players that are never found. Each command returns what its own namespace's Find
 * function returns, a constant false, and has no other effect.
 */
#include "mainwindow/players/modWinamp.h"

namespace modWinamp {

bool FindWinamp() {
  return false;
}

bool WinampPlay() {
  return FindWinamp();
}

bool WinampPause() {
  return FindWinamp();
}

bool WinampPrevious() {
  return FindWinamp();
}

bool WinampNext() {
  return FindWinamp();
}

bool WinampVolumeUp() {
  return FindWinamp();
}

bool WinampVolumeDown() {
  return FindWinamp();
}

// Only the text is written; a caller that reads the state afterwards gets its own earlier value.
bool GetWinampSong(std::string& text, int16_t& /*state*/) {
  text.clear();
  return FindWinamp();
}

}  // namespace modWinamp

namespace modWinMedia {

bool FindWinMedia() {
  return false;
}

bool WinMediaPlayPause() {
  return FindWinMedia();
}

bool WinMediaPrevious() {
  return FindWinMedia();
}

bool WinMediaNext() {
  return FindWinMedia();
}

bool WinMediaVolumeUp() {
  return FindWinMedia();
}

bool WinMediaVolumeDown() {
  return FindWinMedia();
}

}  // namespace modWinMedia
