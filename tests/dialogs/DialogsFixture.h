#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/CoreHooks.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/TestHost.h"
#include "support/MainWindowStandIn.h"

// The information windows over a stand-in main window, in English, with the always-on-top item as
// `alwaysOnTop` says and the test host answering for the user.
class DialogsTest : public testing::Test {
 protected:
  DialogsTest();
  ~DialogsTest() override;

  // A left click on a control as the display delivers it, at its top-left corner.
  static void ClickOn(tk::Control& control);

  struct TopmostHooks : core::CoreHooks {
    bool alwaysOnTop = false;
    bool IsAlwaysOnTopChecked() override { return alwaysOnTop; }
  } hooks;
  core::ScopedCoreHooks hooksInstalled{hooks};
  tk::FixedScreen screen;
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  pmtest::frmMainStandIn& main;
  ui::ScopedMainWindow mainInstalled{main};
};
