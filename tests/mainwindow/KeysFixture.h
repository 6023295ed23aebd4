#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/RecordingMain.h"
#include "mainwindow/SmallArchive.h"
#include "platform/Clock.h"
#include "platform/toolkit/Forms.h"
#include "support/BoundPageCache.h"
#include "viewer/PageEngineFixture.h"

// The main window with recorded commands, the page engine's shows heard into its calls, a fake
// clock and a test host for its pop-ups and menus.
class KeysTest : public MainWindowTest, public pagetest::PageEngineFakes {
 protected:
  KeysTest();

  // A fresh window of class `Window`, loaded, its calls empty.
  template <class Window = RecordingMain>
  Window& LoadWindow() {
    engine.Stop();
    tk::DestroyAllForms();
    Window& form = tk::FormOf<Window>();
    tk::Load(form);
    cache_.emplace();
    if constexpr (std::is_base_of_v<RecordingMain, Window>) Watch(form);
    return form;
  }
  // Every menu item enabled, the music strip on, an archive of 11 small pages open, none shown.
  template <class Window = RecordingMain>
  Window& LoadWithArchive() {
    Window& form = LoadWindow<Window>();
    OpenArchive(form);
    return form;
  }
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

 private:
  // The shows heard into the calls, which start empty.
  void Watch(RecordingMain& form);
  void OpenArchive(frmMain& form);

  pagetest::SmallArchive archive_;
  std::optional<pmtest::BoundPageCache> cache_;  // on the resource window of the last load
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
