/*
 * Stands in for the windows the core talks to, keeping all state in public fields. A test sets the
 * fields, installs the object with core::ScopedCoreHooks, runs core code and reads the fields
 * back. Checks the core sets land in the fields it is answered from, so it sees its own changes.
 * Calls kept in vectors stay in call order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/CoreHooks.h"

// Hooks that record what the core asks of the windows and answer as a test sets them up.
struct RecordingHooks : core::CoreHooks {
  bool alwaysOnTop = false;
  std::vector<core::WindowHandle> windows;
  std::vector<std::pair<core::WindowHandle, bool>> topmostCalls;
  core::WindowHandle mainWindow = 0;
  bool minimized = false;
  struct Flash {
    core::WindowHandle window;
    uint32_t flags, count, timeoutMs;
    // Lets a test compare the whole vector of flashes with one expected list.
    bool operator==(const Flash&) const = default;
  };
  std::vector<Flash> flashes;
  bool normColorChecked = false;
  bool filterButtonActive = false;
  bool answer = false;
  bool showFileInfoChecked = false;
  int fileInfoWindowShown = 0;
  std::vector<std::pair<core::ShellQuestion, std::string>> questions;

  bool IsAlwaysOnTopChecked() override { return alwaysOnTop; }
  std::vector<core::WindowHandle> LoadedWindows() override { return windows; }
  void SetWindowTopmost(core::WindowHandle window, bool topmost) override {
    topmostCalls.emplace_back(window, topmost);
  }
  core::WindowHandle MainWindow() override { return mainWindow; }
  // Only the main window can be minimized; for other handles the answer is false whatever the flag
  // says.
  bool IsWindowMinimized(core::WindowHandle window) override { return window == mainWindow && minimized; }
  bool FlashWindow(core::WindowHandle window, uint32_t flags, uint32_t count, uint32_t timeoutMs) override {
    flashes.push_back({window, flags, count, timeoutMs});
    return true;
  }
  bool IsNormColorChecked() override { return normColorChecked; }
  void SetNormColorChecked(bool checked) override { normColorChecked = checked; }
  void ShowFilterButtonActive(bool active) override { filterButtonActive = active; }
  bool IsShowFileInfoChecked() override { return showFileInfoChecked; }
  void ShowFileInfoWindow() override { ++fileInfoWindowShown; }
  bool AskShellQuestion(core::ShellQuestion question, const std::string& path) override {
    questions.emplace_back(question, path);
    return answer;
  }
};
