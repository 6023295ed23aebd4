#pragma once

#include <QApplication>

namespace pmtest {

// The display application of a test process that needs fonts or widgets (offscreen in the test
// run), made at first call and kept until the process ends.
inline void EnsureQtApplication() {
  static int argc = 1;
  static char name[] = "pelmorad_tests";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

}  // namespace pmtest
