#pragma once

// The thumbnails window over the main window through the test host, its pages from a fake loader.
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "core/CoreHooks.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "imaging/ImagingHooks.h"
#include "mainwindow/NavigationFixture.h"
#include "mainwindow/commands/WindowOwners.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "slideshow/frmPreview.h"
#include "support/OpenModes.h"
#include "ui/frmResources.h"

namespace preview_test {

using pmtest::kImages;
using tk::vk::kDown, tk::vk::kEnter, tk::vk::kEscape, tk::vk::kLeft, tk::vk::kPageDown, tk::vk::kPageUp, tk::vk::kRight,
    tk::vk::kUp;
constexpr double kTwipsPerPixel = 15;

inline uint32_t ColourOf(int page) {
  return 0x00400000u + static_cast<uint32_t>(page);
}

// The thumbnails window's and the player's pages "N.jpg" of a plain colour each, `width` x `height` pixels unless sized
// otherwise; a missing page is not found. `during` runs inside the next load of its page, as events the loader lets run
// would.
class FakePages : public imaging::ImagingHooks {
 public:
  struct Request {
    int page;
    int32_t size;
    bool showErrors, filters, skipExif, turnAll;
    std::string target, container;
    std::string workBox;  // "" for the loader's own
  };

  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                   const std::string& container,
                                                   const modVisualFunctions::PageLoadOptions& options) override {
    // The main window's shows load their pages into the page cache as the program does.
    if (dynamic_cast<frmResources*>(target.ParentForm()) != nullptr)
      return imaging::ImagingHooks::LoadPageImage(target, pageName, container, options);
    const int page = std::stoi(std::filesystem::path(pageName).stem().string());
    requests.push_back({page, options.thumbnailSize, options.showErrors, options.applyFilters, options.skipExif,
                        (options.turnAll != PageRotation::None), target.Name(), container,
                        options.workBox != nullptr ? options.workBox->Name() : ""});
    if (auto call = during.find(page); call != during.end()) {
      const std::function<void()> run = call->second;
      during.erase(call);
      run();
    }
    if (missing.count(page) != 0) return {};
    const auto size = sizes.count(page) != 0 ? sizes[page] : std::pair{width, height};
    tk::Bitmap32 picture;
    picture.Allocate(size.first, size.second, ColourOf(page));
    target.SetPicture(tk::MakePicture(picture));
    return {.found = true};
  }

  std::vector<int> RequestedPages() const {
    std::vector<int> pages;
    for (const Request& request : requests) pages.push_back(request.page);
    return pages;
  }

  int width = 336, height = 419;  // 5040 x 6285 twips: three designed cells
  std::map<int, std::pair<int, int>> sizes;
  std::set<int> missing;
  std::map<int, std::function<void()>> during;
  std::vector<Request> requests;
};

class PreviewWindowTest : public NavigationTest {
 protected:
  PreviewWindowTest() {
    modShortcutKeys::BuildShortcutTables();
    modMainStart::PresentationAccepted = false;
  }

  // The document of `pages` pages open on page `current`; the window shown over the main window
  // plays `script`.
  void Open(int pages, int16_t current, const std::function<void(frmPreview&)>& script) {
    OpenMain(pages);
    window->cmdHaveFocus.GotFocus = nullptr;  // the log holds the page jumps alone
    modMainStart::FileList().SetTag("/doc");
    modMainStart::CurrentPage = {current, -1};
    window->SetWidth(mainSize.first);
    window->SetHeight(mainSize.second);
    loader.requests.clear();
    host.OnModal<frmPreview>(script);
    tk::FormOf<frmPreview>().ShowOver(*window, mainwindow::PreviewPageOwner(*window));
  }

  // The main window with the document open.
  virtual void OpenMain(int pages) { OpenDocument(kImages, pages); }

  // A key as the display delivers it, to the control that has the focus.
  static void Press(tk::Form& dialog, int key, int shift = 0) {
    tk::Control* focused = dialog.ActiveControl();
    tk::input::KeyDown(focused != nullptr ? *focused : dialog, key, shift);
  }

  static void ClickOn(tk::Control& control, int button = tk::vbLeftButton) {
    tk::input::MousePress(control, button, 0, 5, 5);
    tk::input::MouseRelease(control, button, 0, 5, 5);
  }

  static void PointAt(tk::Control& control) { tk::input::MouseMove(control, 0, 0, 10, 10); }

  // The one marked label shown (-1: none).
  static int MarkedLabel(frmPreview& dialog) {
    int marked = -1;
    for (int k = 0; k < slideshow::kPreviewCells; ++k) {
      if (!dialog.Label1[k].Visible() || dialog.Label1[k].BorderStyle() != 1) continue;
      EXPECT_EQ(marked, -1) << "two labels marked";
      marked = k;
    }
    return marked;
  }

  static int VisibleCells(frmPreview& dialog) {
    int count = 0;
    for (int k = 0; k < slideshow::kPreviewCells; ++k) count += dialog.Picture1[k].Visible() ? 1 : 0;
    return count;
  }

  // The unload timer's next tick.
  void NextTick() {
    clock.Advance(50);
    tk::DoEvents();
  }

  // The main window's outer size: low enough for the designed size unless a test changes it.
  std::pair<double, double> mainSize{15000, 9000};
  FakePages loader;
  imaging::ScopedImagingHooks loaderInstalled{loader};
};

}  // namespace preview_test
