#pragma once

#include <algorithm>
#include <chrono>

#include "app/MainWindowHooks.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

// What the benchmarks of the shown main window share: the best wall time of several runs, and the
// window itself with its hooks, at 1920 x 1080 pixels.
namespace benchshown {

template <class Work>
double BestMs(int runs, Work work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

inline frmMain& ShowMainWindow() {
  constexpr int kWidthTwips = 1920 * 15, kHeightTwips = 1080 * 15;
  tk::Load(tk::FormOf<frmResources>());
  app::InstallMainWindowHooks();
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, modConfigValidation::CurrentValidationInputs());
  frmMain& main = tk::FormOf<frmMain>();
  main.Show();
  main.SetWindowState(tk::vbNormal);
  main.Move(0, 0, kWidthTwips, kHeightTwips);
  return main;
}

}  // namespace benchshown
