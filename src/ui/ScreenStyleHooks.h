#pragma once

#include <cstdint>

#include "core/HookSlot.h"

// What the screen-style dialog needs of the main window: its restyling, and its two
// automatic-back-colour menu items (on the menu bar and in the pop-up menu). A call up to the
// window, installed at start; without it nothing is restyled.
// The custom style's grey-text and highlight colours are the shared CustomMenuColours, which the
// restyling computes.
namespace ui {

class ScreenStyleHooks {
 public:
  virtual ~ScreenStyleHooks() = default;
  // frmMain.UpdateCustomizedConf: applies style NewType to the main window and stores it in
  // entry 99; the style's own back colour when ChangeBackColour, else entry 22's.
  virtual void UpdateCustomizedConf(int16_t /*NewType*/, bool /*ChangeBackColour*/) {}
  virtual void SetAutomaticBackColourChecked(bool /*checked*/) {}
};

inline ScreenStyleHooks& CurrentScreenStyleHooks() {
  return core::HookSlot<ScreenStyleHooks>::Current();
}
using ScopedScreenStyleHooks = core::HookSlot<ScreenStyleHooks>::Scoped;

}  // namespace ui
