#pragma once

#include <cstdint>

#include "platform/surface/Surface.h"

namespace tk {

class Menu;

// The state of an owner-drawn item being drawn (flags), and why it is drawn.
enum MenuItemStates { odsSelected = 0x1, odsGrayed = 0x2, odsChecked = 0x8 };
enum MenuDrawActions { odaDrawEntire = 0x1, odaSelect = 0x2, odaFocus = 0x4 };

// How big an owner-drawn item is: the painter fills in width and height in pixels.
struct MeasureItemRequest {
  Menu* item = nullptr;
  int width = 0;
  int height = 0;
};

// One owner-drawn item to draw into `surface` within `rect`. The surface already shows the menu's
// background there; what the painter leaves is what the item shows.
struct DrawItemRequest {
  Menu* item = nullptr;
  int state = 0;  // MenuItemStates
  int action = odaDrawEntire;
  PixelRect rect;
  Bitmap32* surface = nullptr;
};

// The program's side of owner-drawn menus: a form that has a painter asks it to measure and draw
// every item marked owner-drawn of its menu bar, drop-downs and pop-up menus, and tells it when a
// drop-down is about to show (after its items are filled, enabled and checked), so it can mark
// items that came since. Measure and draw answer false to decline: the item then draws plainly.
class MenuPainter {
 public:
  virtual ~MenuPainter() = default;
  virtual void InitMenuPopup(Menu& menu) = 0;
  virtual bool MeasureItem(MeasureItemRequest& request) = 0;
  virtual bool DrawItem(DrawItemRequest& request) = 0;
  // The colour (0x00BBGGRR) the form's scroll bars take while this painter is the form's; false
  // leaves them as they are.
  virtual bool ScrollBarColor(uint32_t& /*color*/) { return false; }
};

}  // namespace tk
