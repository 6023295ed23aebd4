#pragma once

#include "platform/toolkit/Control.h"

// The keys that close a window that only shows figures: Enter and Esc as characters (consumed
// there), Ctrl+Enter as a key.
namespace manager {

inline constexpr int kCloseKeyEnter = 13, kCloseKeyEscape = 27;

inline bool ClosingKeyPress(int& KeyAscii) {
  if (KeyAscii != kCloseKeyEnter && KeyAscii != kCloseKeyEscape) return false;
  KeyAscii = 0;
  return true;
}

inline bool ClosingKeyDown(int KeyCode, int Shift) {
  return KeyCode == kCloseKeyEnter && Shift == tk::vbCtrlMask;
}

}  // namespace manager
