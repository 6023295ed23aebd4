#pragma once

#include "core/HookSlot.h"

namespace tk {
class Form;
}

// The windows of other parts that the page-list commands show, each modal over `owner`; the
// default shows the real window.
// A seam because a modal window waits for a person: tests install their own to play its answers.
namespace mainwindow {

class PageListHooks {
 public:
  virtual ~PageListHooks() = default;

  // The rename dialog (frmRenameFile): renames page file RenameTarget (0-based), or every page
  // when RenameAllRequested, and refreshes the page list, the panel's lines and the caption.
  virtual void ShowfrmRenameFile(tk::Form& owner);
};

inline PageListHooks& CurrentPageListHooks() {
  return core::HookSlot<PageListHooks>::Current();
}
using ScopedPageListHooks = core::HookSlot<PageListHooks>::Scoped;

}  // namespace mainwindow
