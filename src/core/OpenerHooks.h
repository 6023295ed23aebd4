#pragma once

#include <cstdint>
#include <string>

#include "core/HookSlot.h"

// What opening a document tells and asks of the layers above its callers (the folder listing, the
// document and archive jobs, the modal guard, the dialogs that open pages): the main window, the
// page engine and the comic manager. A call up, installed at start; without it every hook does
// nothing and answers as a main window that is not in full screen and shows the default pointer.
// The path opener in app/ makes these same calls through the hooks, so its tests can record them,
// and works on the window itself for the rest.
namespace core {

class OpenerHooks {
 public:
  virtual ~OpenerHooks() = default;

  // The main window (frmMain): its pointer (MousePointer), full screen (m_bFullScreen), its
  // caption and the loading overlay (ShowFullNumberLoading).
  virtual int MainPointer() { return 0; }
  virtual void SetMainPointer(int /*pointer*/) {}
  virtual bool IsFullScreen() { return false; }
  virtual void SetMainCaption(const std::string& /*caption*/) {}
  virtual void ShowFullNumberLoading() {}
  // The recent files (frmMain.AñadirReciente): puts a path first.
  virtual void AñadirReciente(const std::string& /*path*/) {}

  // Whether double pages are ticked (menuDoublePage), and the slideshow (menuAutoShow and its
  // click, which the guard around modal dialogs also pauses and resumes with).
  virtual bool IsDoublePageChecked() { return false; }
  virtual bool IsAutoShowChecked() { return false; }
  virtual void menuAutoShow_Click() {}

  // The page engine: starts viewing the new page list as a new document at a page.
  virtual void StartViewingList(int16_t /*startPage*/, bool /*skipReadAhead*/) {}

  // The comic manager, before the open document is replaced: the reading position of the comic
  // being left, then its rating.
  virtual void SavePagePosition() {}
  virtual void CheckAskRating() {}
};

// The hooks in force; the program installs its own with HookSlot<OpenerHooks>::Install.
inline OpenerHooks& CurrentOpenerHooks() {
  return HookSlot<OpenerHooks>::Current();
}
using ScopedOpenerHooks = HookSlot<OpenerHooks>::Scoped;

}  // namespace core
