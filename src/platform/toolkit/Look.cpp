#include "platform/toolkit/Look.h"

#include <set>

#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"

namespace tk {
namespace {

// Handles are never reused, so a window that is gone leaves an entry that matches nothing.
std::set<intptr_t>& HiddenWindows() {
  static std::set<intptr_t> windows;
  return windows;
}

}  // namespace

void SetFocusRectsHidden(intptr_t window, bool hidden) {
  bool changed = hidden ? HiddenWindows().insert(window).second : HiddenWindows().erase(window) > 0;
  if (!changed) return;
  for (Form* form : Forms()) {
    if (form->hWnd() == window && form->GetPeer() != nullptr) form->GetPeer()->Repaint();
  }
}

bool FocusRectsHidden(intptr_t window) {
  return HiddenWindows().contains(window);
}

}  // namespace tk
