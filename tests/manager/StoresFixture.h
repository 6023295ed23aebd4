#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "manager/ManagerHooks.h"
#include "platform/toolkit/TestHost.h"
#include "support/ScopedPathOpener.h"

namespace storestest {

// Stands in for the page engine, the main window and the search progress window, and records
// what the stores and the rating step ask of them.
struct RecordingManagerHooks : manager::ManagerHooks {
  std::array<int16_t, 2> shown{1, -1};
  std::function<void()> onDispatch;        // runs at each dispatch of events
  std::function<void(double)> onProgress;  // runs at each progress value
  bool cancelled = false;
  bool dropsAccepted = true;
  std::array<BookmarkItem, 9> bookmarkItems{};  // the main window's bookmark menu
  std::vector<std::string> calls;

  std::array<int16_t, 2> CurrentPage() override { return shown; }
  void DispatchEvents() override {
    calls.push_back("events");
    if (onDispatch) onDispatch();
  }
  void SetDropsAccepted(bool accepted) override {
    dropsAccepted = accepted;
    calls.push_back(accepted ? "drops on" : "drops off");
  }
  void ShowArrowPointer() override { calls.push_back("arrow"); }
  void SyncroPointers() override { calls.push_back("syncro"); }
  void StopCursorHider() override { calls.push_back("hider off"); }
  void FocusMainWindow() override { calls.push_back("focus"); }
  void SetSearchProgress(double value) override {
    if (onProgress) onProgress(value);
  }
  bool SearchCancelled() override { return cancelled; }
  std::array<BookmarkItem, 9> BookmarkItems() override { return bookmarkItems; }
  void ActualizarBookmarks() override { calls.push_back("bookmark menus"); }
  void RefreshPageList() override { calls.push_back("panel"); }
  void RefreshCaption() override { calls.push_back("caption"); }
  // A path opener that records each open among the calls.
  pmtest::ScopedPathOpener::OpenPathCall Opener() {
    return [this](const std::string& path, bool recursive, bool fromOutside, int32_t source, int16_t startPage,
                  bool append) {
      calls.push_back("open " + path + (recursive ? ", recursive" : "") + (fromOutside ? ", from outside" : "") +
                      ", source " + std::to_string(source) + ", page " + std::to_string(startPage) +
                      (append ? ", appended" : ""));
    };
  }
};

// A configuration file in a fresh folder (the stores lie beside it), English texts, a test host
// for boxes and dialogs, recording hooks, and every shared state reset before and after.
class StoresTest : public testing::Test {
 protected:
  StoresTest();
  ~StoresTest() override;

  // A comic file of `bytes` bytes (files of different lengths have different quick ids).
  std::string Comic(const std::string& name, size_t bytes) const;
  // The file's quick id and its key text.
  double Id(const std::string& path) const;
  std::string Key(const std::string& path) const;
  // A store file's path beside the configuration file.
  std::string Store(const char* name) const { return folder + "/" + name; }
  // The lines joined as the program writes them (each followed by CR LF).
  static std::string CrLf(const std::vector<std::string>& lines);
  // The comic open as an archive of `pages` pages, its first (and second) page shown.
  void OpenComic(const std::string& path, int pages, int16_t first, int16_t second = -1);

  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  std::string folder;
  RecordingManagerHooks hooks;
  manager::ScopedManagerHooks scopedHooks{hooks};
  pmtest::ScopedPathOpener opener{hooks.Opener()};
};

}  // namespace storestest
