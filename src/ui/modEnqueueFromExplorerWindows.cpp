/*
 * Puts a wrapper in front of a picture box's MouseDown and keeps the replaced handler in a table
 * until the window is unhooked. The number left in the caller's variable is the table key, so
 * unhooking needs that same variable and the same window. A press looks the key up again and goes
 * on to the kept handler.
 */
#include "ui/modEnqueueFromExplorerWindows.h"

#include <functional>
#include <map>

#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"

namespace modEnqueueFromExplorer {
namespace {

using MouseHandler = std::function<void(int, int, double, double)>;

// What a hooked window had, by the number its caller keeps: a picture box's own MouseDown; a
// list keeps everything.
struct SavedProcedure {
  core::WindowHandle window = 0;
  bool takesMouseDown = false;
  MouseHandler mouseDown;
};

std::map<intptr_t, SavedProcedure>& SavedProcedures() {
  static std::map<intptr_t, SavedProcedure> saved;
  return saved;
}

// Counts from 1, so 0 stays free to mean "not hooked"; a number is not handed out again after its
// entry is erased.
intptr_t NextSavedNumber() {
  static intptr_t last = 0;
  return ++last;
}

// --- PictureBoxWindowProc ---

void PictureBoxMouseDown(intptr_t saved, int button, int shift, double x, double y) {
  auto found = SavedProcedures().find(saved);
  if (found == SavedProcedures().end() || !found->second.mouseDown) return;
  // A copy: the handler may unhook the box and so drop the entry.
  const MouseHandler own = found->second.mouseDown;
  own(button, IsExtraButton(button) ? 0 : shift, x, y);
}

}  // namespace

bool IsExtraButton(int button) {
  return button == tk::vbXButton1 || button == tk::vbXButton2;
}

tk::Control* WindowOf(core::WindowHandle window) {
  if (window == 0) return nullptr;
  for (tk::Form* form : tk::ExistingForms()) {
    if (form->hWnd() == window) return form;
    for (tk::Control* control : form->Controls()) {
      if (control->hWnd() == window) return control;
    }
  }
  return nullptr;
}

void HookPictureBoxMouse(core::WindowHandle window, intptr_t& savedProcedure) {
  if (savedProcedure != 0) return;
  tk::Control* box = WindowOf(window);
  if (box == nullptr) return;
  const intptr_t saved = NextSavedNumber();
  // The old handler must be read before the next statement replaces it, or the wrapper would be
  // saved as its own target.
  SavedProcedures()[saved] = {window, true, box->MouseDown.Handler()};
  box->MouseDown = [saved](int button, int shift, double x, double y) {
    PictureBoxMouseDown(saved, button, shift, x, y);
  };
  savedProcedure = saved;
}

void HookNoEraseBackground(core::WindowHandle window, intptr_t& savedProcedure) {
  if (savedProcedure != 0 || WindowOf(window) == nullptr) return;
  const intptr_t saved = NextSavedNumber();
  // With false here, unhooking leaves the control's MouseDown untouched.
  SavedProcedures()[saved] = {window, false, nullptr};
  savedProcedure = saved;
}

void UnhookWindow(core::WindowHandle window, intptr_t& savedProcedure) {
  if (savedProcedure == 0) return;
  auto found = SavedProcedures().find(savedProcedure);
  if (found != SavedProcedures().end()) {
    const SavedProcedure entry = found->second;
    // A different window changes nothing: entry and variable both stay, so the hook can still be
    // undone.
    if (entry.window != window) return;
    SavedProcedures().erase(found);
    tk::Control* control = WindowOf(window);
    // When the window is no longer found, the entry is still dropped and the variable cleared.
    if (control != nullptr && entry.takesMouseDown) control->MouseDown = entry.mouseDown;
  }
  savedProcedure = 0;
}

}  // namespace modEnqueueFromExplorer
