#pragma once

#include <string>

#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/RecordingMain.h"
#include "platform/Clock.h"
#include "platform/toolkit/TestHost.h"

// The main window with recorded commands and page engine, a fake clock and a test host for its
// pop-ups and menus.
class KeysTest : public MainWindowTest {
 protected:
  KeysTest();

  RecordingMain& LoadWindow();
  // Every menu item enabled, the music strip on, an archive of 11 pages open.
  RecordingMain& LoadWithArchive();
  // A key as the key preview hands it to the window; both arguments must come back 0.
  static void Press(frmMain& form, int keyCode, int shift);
  static void Release(frmMain& form, int keyCode, int shift);
  // Stores a row's modifier index (0 none, 1 Ctrl, 2 Shift, 3 Alt) and key index.
  static void Assign(int row, int modifier, int key);
  // The vertical bar from 0 to 1000 at `value`, the page taller than the view by `twipsPerUnit`.
  static void SetVerticalBar(frmMain& form, int value, double twipsPerUnit);

  RecordingPageEngine engine;
  platform::FakeClock clock;
  platform::ScopedClock clockInstalled{clock};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// Gives a row another shortcut until the object goes.
class ScopedShortcut {
 public:
  ScopedShortcut(int row, int modifier, int key);
  ~ScopedShortcut();
  ScopedShortcut(const ScopedShortcut&) = delete;
  ScopedShortcut& operator=(const ScopedShortcut&) = delete;

 private:
  int row_;
  std::string modifier_, key_;
};

// Key indexes of the stored shortcuts.
inline constexpr int KeyIndexOf(char letter) {
  return letter - 'A' + 13;
}
inline constexpr int kKeyIndexUp = 60;
inline constexpr int kKeyIndexPageUp = 53;
