// The program's timers on the resource window: what each tick does. The music strip's poll and
// hider, the pointer hider, the page number's hider, the wallpaper's tick and what the ASCII
// unloader's last tick frees, like the engine's and the slideshow's timers, are set by the
// program at start.
#include "core/CoreHooks.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Cursor.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"

namespace {

// The ASCII unloader's interval while it is armed, and between its counting ticks.
constexpr int kUnloadArmedMs = 1;
constexpr int kUnloadCountMs = 30000;

// The pointer over the page is already hidden, or is the closed hand of a page being dragged.
bool PointerHiddenOrDragging(const tk::Control& page, const frmResources& resources) {
  if (page.MousePointer() != tk::vbCustom) return false;
  const tk::CursorRef& icon = page.MouseIcon();
  return icon == resources.ImageCursorNull.MouseIcon() || icon == resources.ImageHandCursor3.MouseIcon();
}

}  // namespace

void frmResources::BindTimerHandlers() {
  tmrRegisterStatus.Timer = [this] { tmrRegisterStatus_Timer(); };
  tmrListActions.Timer = [this] { tmrListActions_Timer(); };
  tmrReWriteCfg.Timer = [this] { RunConfigWriter(true); };
}

void frmResources::TimerCursorNull_Timer(tk::Control& page, tk::Control& viewport, bool zoomMode) {
  TimerCursorNull.SetEnabled(false);
  if (!zoomMode && !PointerHiddenOrDragging(page, *this)) {
    page.SetMousePointer(tk::vbCustom);
    page.SetMouseIcon(ImageCursorNull.MouseIcon());
  }
  SyncroPointers(page, viewport);
}

void frmResources::SyncroPointers(tk::Control& page, tk::Control& viewport) {
  const tk::CursorRef& hidden = ImageCursorNull.MouseIcon();
  if (page.MousePointer() == tk::vbCustom && page.MouseIcon() == hidden) {
    viewport.SetMousePointer(tk::vbCustom);
    viewport.SetMouseIcon(hidden);
  } else {
    viewport.SetMousePointer(tk::vbDefault);
  }
}

void frmResources::tmrRegisterStatus_Timer() {
  if (!modMainStart::HandleRegistered) return;
  modEnqueueFromExplorer::StoreActiveWindowHandleIfNone(core::CurrentCoreHooks().MainWindow());
}

bool frmResources::tmrUnloadASCII_Timer() {
  if (tmrUnloadASCII.Interval() == kUnloadArmedMs) {
    UnloadTicks = 0;
    tmrUnloadASCII.SetInterval(kUnloadCountMs);
    return false;
  }
  ++UnloadTicks;
  return UnloadTicks > 1;
}

void frmResources::timerAutoHidePagFullSc_Timer(tk::Control& overlay) {
  if (overlay.Visible()) overlay.SetVisible(false);
  timerAutoHidePagFullSc.SetEnabled(false);
}

// While it runs, the page-list panel's "+" button does not open its menu again, so the click
// that closed the menu does not reopen it.
void frmResources::tmrListActions_Timer() {
  tmrListActions.SetEnabled(false);
}
