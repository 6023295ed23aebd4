#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/HookSlot.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/EventLoop.h"

namespace tk {
class Form;
}

// What the comic manager's stores, its rating step and its window need of the main window (owner,
// drops, pointer, focus, the chosen comic, the bookmark items and menus, the page-list panel and
// caption after a rename), which sits above the manager; the start installs the main window's.
// Without it there is no main window; the shown pages are the core's state, events run through
// the toolkit and the search progress window is the manager's own (frmProgressSearchCb).
// A seam because the manager must tell the windows above it what changed, and tests play the
// events, the progress window's stop and the pages shown.
namespace manager {

class ManagerHooks {
 public:
  virtual ~ManagerHooks() = default;

  // The page engine: the first and second page shown (1-based; the second -1 when none).
  virtual std::array<int16_t, 2> CurrentPage() { return modMainStart::CurrentPage; }
  // Lets pending window events run (DoEvents); handlers may change ratings meanwhile.
  virtual void DispatchEvents() { tk::DoEvents(); }

  // The main window (frmMain): the owner of the rating dialog.
  virtual tk::Form* MainWindow() { return nullptr; }
  // Drops on frmMain and its targets pctImageVisible, ImageVisible and List_FP: manual (true)
  // or none (false).
  virtual void SetDropsAccepted(bool /*accepted*/) {}
  // The arrow over the page (ImageVisible), the resource window's frmResources.SyncroPointers,
  // and its pointer-hiding timer TimerCursorNull switched off.
  virtual void ShowArrowPointer() {}
  virtual void SyncroPointers();
  virtual void StopCursorHider();
  virtual void FocusMainWindow() {}

  // The main window's chosen comic (frmMain.m_sOpenFileSearched), which it opens once the
  // manager has closed.
  virtual void SetOpenFileSearched(const std::string& /*path*/) {}
  // The main window's bookmark menu (menuGBookmark), its items menuGetBookmark(0..8) and the
  // item that deletes them (menuBorrarBookmarks), which the manager's bookmark menu copies.
  struct BookmarkItem {
    std::string caption;
    bool visible = false;
  };
  virtual std::array<BookmarkItem, 9> BookmarkItems() { return {}; }
  // frmMain.ActualizarBookmarks: the main window's bookmark menus rebuilt from the settings.
  virtual void ActualizarBookmarks() {}
  // After a file of the open document was renamed: the page-list panel's lines
  // (frmMain.FP_ActualizarListBox) and the caption of the shown pages.
  virtual void RefreshPageList() {}
  virtual void RefreshCaption() {}
  // Without a main window, the catalogue's texts those items show.
  virtual std::string BookmarkMenuCaption();
  virtual std::string DeleteBookmarksCaption();

  // The search progress window (frmProgressSearchCb) while the search cache loads: its value
  // (0 to 1; showing it lets pending events run) and its stop request (SearchCancelled). The
  // manager's own window answers them while it is loaded.
  virtual void SetSearchProgress(double value);
  virtual bool SearchCancelled();
};

// The hooks in force; the program installs its own with core::HookSlot<ManagerHooks>::Install.
inline ManagerHooks& CurrentManagerHooks() {
  return core::HookSlot<ManagerHooks>::Current();
}
using ScopedManagerHooks = core::HookSlot<ManagerHooks>::Scoped;

}  // namespace manager
