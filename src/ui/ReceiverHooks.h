#pragma once

#include "ui/TimerHooks.h"

// The hand-off's stored receiver behind the seam of the resource window's timers. A program's
// timer hooks that answer more (the main window's controls, the page engine) derive from
// HandOffTimerHooks, so the receiver keeper and the queue's raise stay real.
namespace ui {

class HandOffTimerHooks : public TimerHooks {
 public:
  void StoreActiveWindowHandleIfNone(core::WindowHandle window) override;
  void BringMainToFront() override;
};

}  // namespace ui
