#pragma once

#include "manager/SlotCleanupDialog.h"

// Clears favourite folders: one row per favourite the loaded comic manager's search menu shows.
class frmDeleteFavorite : public SlotCleanupDialog {
 public:
  frmDeleteFavorite();

 protected:
  std::vector<MenuItem> SourceItems() override;
};
