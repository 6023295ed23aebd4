#pragma once

#include "core/HookSlot.h"

namespace tk {
class Form;
}

// The windows of other parts that the page-list commands show, each modal over `owner`; tests
// install their own to play one.
namespace mainwindow {

class PageListWindows {
 public:
  virtual ~PageListWindows() = default;

  // The rename dialog (frmRenameFile): renames page file RenameTarget (0-based), or every page
  // when RenameAllRequested, and refreshes the page list, the panel's lines and the caption.
  virtual void ShowfrmRenameFile(tk::Form& owner);
};

inline PageListWindows& CurrentPageListWindows() {
  return core::HookSlot<PageListWindows>::Current();
}
using ScopedPageListWindows = core::HookSlot<PageListWindows>::Scoped;

}  // namespace mainwindow
