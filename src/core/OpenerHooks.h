#pragma once

#include <cstdint>
#include <string>

#include "core/HookSlot.h"

// What opening a document tells and asks of the layers above its callers (the core, the resource
// window's timers, the PDF and video dialogs, the modal guard): the main window, the page engine and the comic
// manager. A call up, installed at start; without it every hook does nothing and answers as a
// main window that is not in full screen and shows the default pointer.
namespace core {

class OpenerHooks {
 public:
  virtual ~OpenerHooks() = default;

  // The main window (frmMain): its own pointer (MousePointer) and the page's (ImageVisible), full
  // screen (m_bFullScreen), its caption and the loading overlay (ShowFullNumberLoading).
  virtual int MainPointer() { return 0; }
  virtual void SetMainPointer(int /*pointer*/) {}
  virtual int PagePointer() { return 0; }
  virtual void SetPagePointer(int /*pointer*/) {}
  virtual bool IsFullScreen() { return false; }
  virtual std::string MainCaption() { return ""; }
  virtual void SetMainCaption(const std::string& /*caption*/) {}
  virtual void ShowFullNumberLoading() {}
  // A minimised main window comes back maximised, before a message box or a dialog.
  virtual void RestoreMinimizedMainWindow() {}
  // Switches full screen on or off (menuFullScreen_Click).
  virtual void menuFullScreen_Click() {}
  // The recent files (frmMain.AñadirReciente): puts a path first.
  virtual void AñadirReciente(const std::string& /*path*/) {}
  // The page-list panel: its list (List_FP) made visible when hidden, and refilled from the page
  // list (FP_CargarListBox).
  virtual void ShowListFP() {}
  virtual void FP_CargarListBox() {}

  // What starting a presentation changes: double pages (menuDoublePage and its click, the items
  // menuDoublePage, cmdDoublePage and cmdDoublePagePairs), the whole-page fit (menuVerAmbos_Click),
  // the slideshow interval item (menuSelecIntervaloAutoShow) and the slideshow (menuAutoShow and
  // its click, which the guard around modal dialogs also pauses and resumes with).
  virtual bool IsDoublePageChecked() { return false; }
  virtual void menuDoublePage_Click() {}
  virtual void EnableDoublePageItems(bool /*enabled*/) {}
  virtual void menuVerAmbos_Click() {}
  virtual void EnableAutoShowInterval(bool /*enabled*/) {}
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
