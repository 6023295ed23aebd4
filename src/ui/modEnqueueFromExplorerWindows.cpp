#include "ui/modEnqueueFromExplorerWindows.h"

#include <functional>
#include <map>

#include "core/modMainStart.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"
#include "ui/modEnqueueFromExplorer.h"

namespace modEnqueueFromExplorer {
namespace {

using MouseHandler = std::function<void(int, int, double, double)>;
using ClickHandler = std::function<void()>;
using WheelHandler = std::function<void(int, int)>;
using QueryUnloadHandler = std::function<void(int&, int)>;

// The main window's own handlers of the events its procedure takes over. Kept after unhooking.
struct MainWindowProcedure {
  core::WindowHandle window = 0;
  MouseHandler mouseDown;
  ClickHandler dblClick;
  WheelHandler mouseWheel;
  QueryUnloadHandler queryUnload;
};

MainWindowProcedure MainWindowPrevProc;
// The button of the last press over the main window: a double click repeats it.
int mainWindowLastButton = 0;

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

intptr_t NextSavedNumber() {
  static intptr_t last = 0;
  return ++last;
}

bool IsExtraButton(int button) {
  return button == tk::vbXButton1 || button == tk::vbXButton2;
}

// The control or form with this handle, or nullptr. A window that is not loaded still counts: it
// keeps the handlers a procedure put in front of its own.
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

// --- MainWindowProc ---

void MainWindowMouseDown(int button, int shift, double x, double y) {
  mainWindowLastButton = button;
  if (IsExtraButton(button)) {
    core::CurrentWindowProcHooks().pctImageVisible_MouseDown(button, 0, 0, 0);
  } else if (MainWindowPrevProc.mouseDown) {
    MainWindowPrevProc.mouseDown(button, shift, x, y);
  }
}

void MainWindowDblClick() {
  if (IsExtraButton(mainWindowLastButton)) {
    core::CurrentWindowProcHooks().pctImageVisible_DblClick();
  } else if (MainWindowPrevProc.dblClick) {
    MainWindowPrevProc.dblClick();
  }
}

void MainWindowWheel(int keys, int delta) {
  HandleMouseWheel(keys & 0xFFFF, delta);
}

// The close request gives up the procedure and the receiver role before the window's own
// handlers run, so no path arrives while the window closes.
void MainWindowQueryUnload(int& cancel, int unloadMode) {
  const QueryUnloadHandler own = MainWindowPrevProc.queryUnload;
  if (unloadMode == tk::vbFormControlMenu) {
    UnhookMainWindow(MainWindowPrevProc.window);
    ClearActiveWindowHandle(MainWindowPrevProc.window);
  }
  if (own) own(cancel, unloadMode);
}

void InstallMainWindowProc(tk::Form& form) {
  form.MouseDown = MainWindowMouseDown;
  form.DblClick = MainWindowDblClick;
  form.MouseWheel = MainWindowWheel;
  form.QueryUnload = MainWindowQueryUnload;
}

// Our procedure still in front of a window that could not be given its handlers back (it was
// gone then): what it had is saved already, and saving ours as its own would loop.
bool HasMainWindowProc(const tk::Form& form) {
  const auto* installed = form.QueryUnload.Handler().target<void (*)(int&, int)>();
  return installed != nullptr && *installed == &MainWindowQueryUnload;
}

void RestoreMainWindowProc(tk::Form& form) {
  form.MouseDown = MainWindowPrevProc.mouseDown;
  form.DblClick = MainWindowPrevProc.dblClick;
  form.MouseWheel = MainWindowPrevProc.mouseWheel;
  form.QueryUnload = MainWindowPrevProc.queryUnload;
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

void HookMainWindow(core::WindowHandle window) {
  if (MainWindowHooked) return;
  auto* form = dynamic_cast<tk::Form*>(WindowOf(window));
  if (form == nullptr) return;
  MainWindowHooked = true;
  if (!HasMainWindowProc(*form)) {
    MainWindowPrevProc = {window, form->MouseDown.Handler(), form->DblClick.Handler(), form->MouseWheel.Handler(),
                          form->QueryUnload.Handler()};
  }
  mainWindowLastButton = 0;
  InstallMainWindowProc(*form);
  // Without a private folder or a display loop this copy simply receives nothing.
  ListenForHandOffs();
}

void UnhookMainWindow(core::WindowHandle window) {
  if (!MainWindowHooked || window != MainWindowPrevProc.window) return;
  if (auto* form = dynamic_cast<tk::Form*>(WindowOf(window))) RestoreMainWindowProc(*form);
  MainWindowHooked = false;
}

void HookPictureBoxMouse(core::WindowHandle window, intptr_t& savedProcedure) {
  if (savedProcedure != 0) return;
  tk::Control* box = WindowOf(window);
  if (box == nullptr) return;
  const intptr_t saved = NextSavedNumber();
  SavedProcedures()[saved] = {window, true, box->MouseDown.Handler()};
  box->MouseDown = [saved](int button, int shift, double x, double y) {
    PictureBoxMouseDown(saved, button, shift, x, y);
  };
  savedProcedure = saved;
}

void HookNoEraseBackground(core::WindowHandle window, intptr_t& savedProcedure) {
  if (savedProcedure != 0 || WindowOf(window) == nullptr) return;
  const intptr_t saved = NextSavedNumber();
  SavedProcedures()[saved] = {window, false, nullptr};
  savedProcedure = saved;
}

void UnhookWindow(core::WindowHandle window, intptr_t& savedProcedure) {
  if (savedProcedure == 0) return;
  auto found = SavedProcedures().find(savedProcedure);
  if (found != SavedProcedures().end()) {
    const SavedProcedure entry = found->second;
    if (entry.window != window) return;
    SavedProcedures().erase(found);
    tk::Control* control = WindowOf(window);
    if (control != nullptr && entry.takesMouseDown) control->MouseDown = entry.mouseDown;
  }
  savedProcedure = 0;
}

void StopAutoShow() {
  if (modMainStart::WorkerMode) return;
  core::WindowProcHooks& main = core::CurrentWindowProcHooks();
  if (main.ItemChecked(core::MainItem::menuAutoShow)) main.ItemClick(core::MainItem::menuAutoShow);
}

}  // namespace modEnqueueFromExplorer
