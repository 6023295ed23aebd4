#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "ui/MainWindowControls.h"

// Tests of the main window without a display: fresh program state, English texts, the settings
// as the start's validation leaves an empty file, and a 1920 x 1080 screen at 15 twips per pixel.
class MainWindowTest : public testing::Test {
 protected:
  MainWindowTest();
  ~MainWindowTest() override;

  // A freshly loaded (hidden) main window; any earlier one is destroyed first.
  frmMain& LoadMain() { return LoadMainAs<frmMain>(); }
  // The same with a subclass of the main window that records what a test watches.
  template <class Window>
  static Window& LoadMainAs() {
    DestroyWindows();
    Window& form = MakeMain<Window>();
    tk::Load(form);
    return form;
  }
  // The main window made and installed as the program does (ui::MainWindow()), not loaded.
  template <class Window>
  static Window& MakeMain() {
    Window& form = tk::FormOf<Window>();
    ui::SetMainWindow(&form);
    return form;
  }
  // Destroys every window. The main window's unload leaves the modal guard paused, as the end of
  // the program may; it is released for the next window.
  static void DestroyWindows();
  static void SetSlot(int slot, const std::string& text);
  static const std::string& Slot(int slot);
  // No setting marked as changed.
  static void ClearDirty();
  // A menu item of the window by its name (and index within its array).
  static tk::Menu& Item(frmMain& form, const std::string& name, int index = -1);
  // For the view's tests: the loaded window restored at 12000 x 9000 twips with a toolbar that
  // takes no room and the page picture shown; fits enlarge freely.
  static void SizeForViews(frmMain& form);
  // One page of this size (twips) on screen, as the page engine's first shown picture.
  static void ShowPage(double width, double height);
  // A ZIP archive at `path` made by the zip program, holding these entries (name, bytes) in order.
  static std::string ZipArchive(const std::string& path,
                                const std::vector<std::pair<std::string, std::string>>& entries);

  tk::FixedScreen screen;
};
