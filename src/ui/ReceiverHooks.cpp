#include "ui/ReceiverHooks.h"

#include "ui/modEnqueueFromExplorer.h"

namespace ui {

void HandOffTimerHooks::StoreActiveWindowHandleIfNone(core::WindowHandle window) {
  modEnqueueFromExplorer::StoreActiveWindowHandleIfNone(window);
}

void HandOffTimerHooks::BringMainToFront() {
  modEnqueueFromExplorer::BringMainToFront();
}

std::intptr_t HandOffLookHooks::ReadActiveWindowHandle() {
  return modEnqueueFromExplorer::ReadActiveWindowHandle();
}

void HandOffLookHooks::ClearActiveWindowHandle(std::intptr_t hwnd) {
  modEnqueueFromExplorer::ClearActiveWindowHandle(hwnd);
}

void HandOffLookHooks::StoreActiveWindowHandleIfNone(std::intptr_t hwnd) {
  modEnqueueFromExplorer::StoreActiveWindowHandleIfNone(hwnd);
}

}  // namespace ui
