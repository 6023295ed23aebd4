#pragma once

#include <functional>
#include <string>

#include "core/modMainStartState.h"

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

}  // namespace mainwindow
