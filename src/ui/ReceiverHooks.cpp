/*
 * Passes both hooks straight on to modEnqueueFromExplorer, which keeps the receiver; the class has
 * no state.
 */
#include "ui/ReceiverHooks.h"

#include "ui/modEnqueueFromExplorer.h"

namespace ui {

void HandOffTimerHooks::StoreActiveWindowHandleIfNone(core::WindowHandle window) {
  modEnqueueFromExplorer::StoreActiveWindowHandleIfNone(window);
}

void HandOffTimerHooks::BringMainToFront() {
  modEnqueueFromExplorer::BringMainToFront();
}

}  // namespace ui
