#pragma once

#include <string>
#include <vector>

#include "mainwindow/frmMain.h"

// The main window with its toolbar slides logged in order; they still run.
class SlideLoggingMain : public frmMain {
 public:
  std::vector<std::string> log;
  void SacarfrmControles() override {
    log.push_back("slide in");
    frmMain::SacarfrmControles();
  }
  void MeterfrmControles() override {
    log.push_back("slide out");
    frmMain::MeterfrmControles();
  }
  // The log so far, joined by ", ", and emptied.
  std::string TakeLog() {
    std::string joined;
    for (const std::string& entry : log) joined += (joined.empty() ? "" : ", ") + entry;
    log.clear();
    return joined;
  }
};
