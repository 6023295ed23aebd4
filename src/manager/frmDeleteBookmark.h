#pragma once

#include "manager/SlotCleanupDialog.h"

// Clears bookmarks: one row per bookmark the main window's bookmark menu shows. Shown by the
// comic manager and by the main window's own command.
class frmDeleteBookmark : public SlotCleanupDialog {
 public:
  frmDeleteBookmark();

 protected:
  std::vector<MenuItem> SourceItems() override;
};
