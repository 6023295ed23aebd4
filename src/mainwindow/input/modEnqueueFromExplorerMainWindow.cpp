#include "mainwindow/input/modEnqueueFromExplorerMainWindow.h"

#include <functional>

#include "core/modMainStart.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Form.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modEnqueueFromExplorerWindows.h"

namespace mainwindow {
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

// --- MainWindowProc ---

// The extra buttons go to the page box's handlers through its events, so a box that is hooked
// passes them on as its procedure does.
void MainWindowMouseDown(int button, int shift, double x, double y) {
  mainWindowLastButton = button;
  if (modEnqueueFromExplorer::IsExtraButton(button)) {
    if (frmMain* main = mainwindow::LoadedMainWindow())
      main->pctImageVisible.Raise(main->pctImageVisible.MouseDown, button, 0, 0.0, 0.0);
  } else if (MainWindowPrevProc.mouseDown) {
    MainWindowPrevProc.mouseDown(button, shift, x, y);
  }
}

void MainWindowDblClick() {
  if (modEnqueueFromExplorer::IsExtraButton(mainWindowLastButton)) {
    if (frmMain* main = mainwindow::LoadedMainWindow()) main->pctImageVisible.Raise(main->pctImageVisible.DblClick);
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
    modEnqueueFromExplorer::ClearActiveWindowHandle(MainWindowPrevProc.window);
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

}  // namespace

void HookMainWindow(core::WindowHandle window) {
  if (modEnqueueFromExplorer::MainWindowHooked) return;
  auto* form = dynamic_cast<tk::Form*>(modEnqueueFromExplorer::WindowOf(window));
  if (form == nullptr) return;
  modEnqueueFromExplorer::MainWindowHooked = true;
  if (!HasMainWindowProc(*form)) {
    MainWindowPrevProc = {window, form->MouseDown.Handler(), form->DblClick.Handler(), form->MouseWheel.Handler(),
                          form->QueryUnload.Handler()};
  }
  mainWindowLastButton = 0;
  InstallMainWindowProc(*form);
}

void UnhookMainWindow(core::WindowHandle window) {
  if (!modEnqueueFromExplorer::MainWindowHooked || window != MainWindowPrevProc.window) return;
  if (auto* form = dynamic_cast<tk::Form*>(modEnqueueFromExplorer::WindowOf(window))) RestoreMainWindowProc(*form);
  modEnqueueFromExplorer::MainWindowHooked = false;
}

void StopAutoShow() {
  if (modMainStart::WorkerMode) return;
  frmMain* main = mainwindow::LoadedMainWindow();
  if (main != nullptr && main->menuAutoShow.Checked()) main->menuAutoShow_Click();
}

}  // namespace mainwindow
