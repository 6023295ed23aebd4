#pragma once

#include <QApplication>
#include <cstdlib>
#include <string>

#include "support/TestFolders.h"

namespace pmtest {

// The display application of a test process that needs fonts or widgets (offscreen in the test
// run), made at first call and kept until the process ends.
inline void EnsureQtApplication() {
  static int argc = 1;
  static char name[] = "pelmorad_tests";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// Two screens side by side at 96 dpi: 1920 x 1080 at (0, 0), the primary, and 1920 x 1200 at
// (1920, 0).
inline constexpr const char* kTwoScreens = R"({"screens": [
  {"name": "left", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "right", "x": 1920, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
]})";

// The same on Qt's offscreen display given these screens (its JSON configuration). The
// application is made once per process, so the first call chooses the screens.
inline void EnsureQtApplicationOnScreens(const char* screensJson) {
  if (QApplication::instance() != nullptr) return;
  const std::string config = FreshFolder("screens") + "/screens.json";
  if (!WriteFile(config, screensJson)) return;
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  EnsureQtApplication();
}

}  // namespace pmtest
