#pragma once

#include "core/HookSlot.h"

namespace tk {
class Form;
}

// The comic manager's bookmark clearing window as the main window's clear command reaches it.
// A seam because a modal window waits for a person: tests install their own to play it.
namespace mainwindow {

class BookmarkDialogHooks {
 public:
  virtual ~BookmarkDialogHooks() = default;

  // frmDeleteBookmark, modal over `owner`: clears the bookmarks the user ticks and writes them.
  virtual void ShowfrmDeleteBookmark(tk::Form& owner);
};

inline BookmarkDialogHooks& CurrentBookmarkDialogHooks() {
  return core::HookSlot<BookmarkDialogHooks>::Current();
}
using ScopedBookmarkDialogHooks = core::HookSlot<BookmarkDialogHooks>::Scoped;

}  // namespace mainwindow
