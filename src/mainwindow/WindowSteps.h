#pragma once

#include <functional>
#include <string>

#include "core/modMainStartState.h"
#include "platform/toolkit/Menu.h"

// What the main window's procedures share: reading a setting, and the rule by which most of
// them run their steps.
namespace mainwindow {

inline const std::string& Setting(int slot) {
  return modMainStart::AppConfig.Slot(slot);
}

// A step that fails is skipped and the next one runs; nothing is reported.
inline void RunSkipping(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
  }
}

// Raises a flag for as long as it lives and lowers it however the scope ends, so that one failure
// cannot leave the flag raised for good.
class FlagRaised {
 public:
  explicit FlagRaised(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagRaised() { flag_ = false; }
  FlagRaised(const FlagRaised&) = delete;
  FlagRaised& operator=(const FlagRaised&) = delete;

 private:
  bool& flag_;
};

// Inverts an option's check mark and stores it as "1" or "0"; true when it is now checked.
inline bool ToggleStored(tk::Menu& item, int slot) {
  item.SetChecked(!item.Checked());
  modMainStart::AppConfig.ChangeSetting(slot, item.Checked() ? "1" : "0");
  return item.Checked();
}

}  // namespace mainwindow
