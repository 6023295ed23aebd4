#pragma once

#include "ui/LookHooks.h"
#include "ui/TimerHooks.h"

// The hand-off's stored receiver behind the seams of the resource window's timers and of the
// modal guard. A program's timer hooks that answer more (the main window's controls, the page
// engine) derive from HandOffTimerHooks, so the receiver keeper and the queue's raise stay real.
namespace ui {

class HandOffTimerHooks : public TimerHooks {
 public:
  void StoreActiveWindowHandleIfNone(core::WindowHandle window) override;
  void BringMainToFront() override;
};

class HandOffLookHooks : public LookHooks {
 public:
  std::intptr_t ReadActiveWindowHandle() override;
  void ClearActiveWindowHandle(std::intptr_t hwnd) override;
  void StoreActiveWindowHandleIfNone(std::intptr_t hwnd) override;
};

}  // namespace ui
