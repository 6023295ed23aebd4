#pragma once

#include "core/modMainStartState.h"
#include "platform/toolkit/Menu.h"

// What the main window's procedures share.
namespace mainwindow {

// Inverts an option's check mark and stores it as "1" or "0"; true when it is now checked.
inline bool ToggleStored(tk::Menu& item, int slot) {
  item.SetChecked(!item.Checked());
  modMainStart::AppConfig.ChangeSetting(slot, item.Checked() ? "1" : "0");
  return item.Checked();
}

}  // namespace mainwindow
