#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/CoreHooks.h"
#include "core/HookSlot.h"

namespace tk {
class Control;
class Label;
class TimerControl;
}  // namespace tk

// What the resource window's timers reach of the layers above it when they tick: the main
// window, the music players (outside programs), the ASCII-art library and the wallpaper. A call
// up, installed at start; without it no control of the main window exists, no player runs and
// there is nothing to free or to set.
namespace ui {

class TimerHooks {
 public:
  virtual ~TimerHooks() = default;

  // --- The main window (frmMain) ---
  virtual bool IsZoomModeOn() { return false; }               // m_bModoZoom
  virtual tk::Control* ImageVisible() { return nullptr; }     // the page
  virtual tk::Control* pctImageVisible() { return nullptr; }  // the viewport around it
  virtual tk::Control* pctNumeroImagen() { return nullptr; }  // the page-number overlay
  // The music strip: its title, the button whose colour is the plain one, and the two that light.
  virtual tk::Label* LblWinamptitulo() { return nullptr; }
  virtual tk::Control* CmdWinampFw() { return nullptr; }
  virtual tk::Control* CmdWinampPlay() { return nullptr; }
  virtual tk::Control* CmdWinampPause() { return nullptr; }
  // The strip shows itself on changes and hides afterwards (mnuWinampAutohideEvents).
  virtual bool IsWinampAutohideEventsChecked() { return false; }
  // Shows the strip (it switches the strip hider off first); hides it once the hider is off.
  virtual void SacarPctWinamp() {}
  virtual void MeterPctWinamp() {}

  // --- The music players, asked in this order ---
  // Each is true when its player runs and gives the song's title ("" when it does not run) and
  // the player's state: 0 playing, 1 stopped, 2 paused, -1 when it cannot be told.
  virtual bool GetSpotifySong(std::string& title, int16_t& state) { return NoPlayer(title, state); }
  virtual bool GetWinampSong(std::string& title, int16_t& state) { return NoPlayer(title, state); }
  virtual bool GetGenericPlayerTitle(std::string& title, int16_t& state) { return NoPlayer(title, state); }

  // --- ASCII art and the wallpaper ---
  // Frees the ASCII-art library's tables (harmless when it was never loaded).
  virtual void UnloadASCIILibrary() {}
  // Sets the wallpaper from the current page when its settings ask for it at this moment.
  virtual void UpdateAutoWallpaper(bool /*onOpen*/, bool /*onExit*/) {}

 protected:
  static bool NoPlayer(std::string& title, int16_t& state) {
    title.clear();
    state = -1;
    return false;
  }
};

// The hooks in force; the program installs its own with core::HookSlot<TimerHooks>::Install.
inline TimerHooks& CurrentTimerHooks() {
  return core::HookSlot<TimerHooks>::Current();
}
using ScopedTimerHooks = core::HookSlot<TimerHooks>::Scoped;

}  // namespace ui
