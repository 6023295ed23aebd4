#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "imaging/ImagingHooks.h"
#include "platform/printing/RecordingPrinter.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/TestHost.h"
#include "platform/toolkit/Toolkit.h"
#include "printing/modPrint.h"
#include "support/PageWindowStandIn.h"
#include "viewer/PageWindow.h"

namespace printtest {

// Page n's colour (n from 1), distinct for every page of a small job.
uint32_t PageColour(int page);
std::string PageName(int page);  // "p<n>.jpg"

// Pages of one colour each, found by name; a name it does not hold is a page that cannot be had.
struct FakePages : imaging::ImagingHooks {
  struct Page {
    int width, height;
    uint32_t colour;
  };
  std::map<std::string, Page> pages;
  // Each load: the page name, then "filters" and "turn-all" when asked, "errors" when shown.
  std::vector<std::string> loads;
  std::function<void(const std::string&)> onLoad;  // runs before each load
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                   const std::string& container,
                                                   const modVisualFunctions::PageLoadOptions& options) override;
};

// The main window as the page engine's door shows it, with double pages ticked (`on`) or not.
struct DoubleView {
  pmtest::PageWindowStandIn& window = tk::FormOf<pmtest::PageWindowStandIn>();
  bool& on = window.settings.doublePage;
  viewer::ScopedPageWindow attached{window};
};

// What the loop tells the progress window, one line per call: "start NAME COUNT", "step NAME",
// "poll" (the cancel flag read), "end 0" or "end 1".
struct RecordingProgress : modPrint::PrintProgress {
  std::vector<std::string> calls;
  std::function<bool()> cancel = [] { return false; };
  void IniciarProgreso(const std::string& name, int16_t count) override {
    calls.push_back("start " + name + " " + std::to_string(count));
  }
  void AumentarProgreso(const std::string& name) override { calls.push_back("step " + name); }
  void FinalizarProgreso(bool error) override { calls.push_back(error ? "end 1" : "end 0"); }
  bool Cancelled() override {
    calls.push_back("poll");
    return cancel();
  }
};

// English texts, the resource window loaded with its page list, a 96-dpi screen, a test host for
// the message boxes, the recording printer, the fake pages and the double-page item, and the print
// store as the run starts (pairing "0").
class PrintTest : public testing::Test {
 protected:
  PrintTest();
  ~PrintTest() override;

  // The page list's entries: the pages named, each `width` x `height` pixels; `missing` pages are
  // listed but cannot be had.
  void ListPages(const std::vector<int>& pages, int width = 100, int height = 150,
                 const std::vector<int>& missing = {});
  tk::ListBox& List();

  // A painted picture told by its colours: "c<n>" for page n alone, "c<a>|c<b>" for a pair.
  static std::string Describe(const platform::printing::RecordingPrinter::Paint& paint);
  std::vector<std::string> PaintedSheets() const;

  tk::FixedScreen screen;
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  platform::printing::RecordingPrinter printer;
  FakePages pages;
  imaging::ScopedImagingHooks scopedPages{pages};
  // The window the page engine sees. A test that wants the loads to take the turn-all sets it in
  // view.window.settings ("turn-all"; the pages stay unturned).
  DoubleView view;
};

}  // namespace printtest
