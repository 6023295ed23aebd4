#pragma once

#include <functional>
#include <stdexcept>
#include <utility>

#include "viewer/PageWindow.h"

namespace pmtest {

// Attached in front of the window attached when it is made, for its lifetime: everything goes on to
// that window as before, and then the engine's notices to `watch` too, which may throw into the show. A test sees which
// pages a command had shown (Chosen, Shown, NotLoaded) without standing in for the show. The watched window does not
// detach itself while this stands in front of it: let this go before that window unloads.
class WatchedPageWindow : public viewer::PageWindow {
 public:
  using Watch = std::function<void(const viewer::PagesNotice& notice)>;
  explicit WatchedPageWindow(Watch watch) : watch_(std::move(watch)), inner_(Attached()) {}

  tk::Form& MainForm() override { return inner_.MainForm(); }
  tk::PictureBox& Viewport() override { return inner_.Viewport(); }
  tk::PictureBox& PagePicture() override { return inner_.PagePicture(); }
  tk::PictureBox& TransitionSurface() override { return inner_.TransitionSurface(); }
  tk::ScrollBar& VerticalScrollBar() override { return inner_.VerticalScrollBar(); }
  tk::ScrollBar& HorizontalScrollBar() override { return inner_.HorizontalScrollBar(); }
  viewer::WindowRoom Room() override { return inner_.Room(); }
  viewer::ViewSettings Settings() override { return inner_.Settings(); }
  void Notice(const viewer::PagesNotice& notice) override {
    inner_.Notice(notice);
    watch_(notice);
  }
  tk::PictureBox& Magnifier() override { return inner_.Magnifier(); }
  tk::PictureBox& MagnifiedPicture() override { return inner_.MagnifiedPicture(); }
  void StartList(const viewer::ListStart& step) override { inner_.StartList(step); }

 private:
  static viewer::PageWindow& Attached() {
    viewer::PageWindow* window = viewer::AttachedPageWindow();
    if (window == nullptr) throw std::logic_error("no window is attached to watch");
    return *window;
  }

  Watch watch_;
  viewer::PageWindow& inner_;
  viewer::ScopedPageWindow attached_{*this};
};

}  // namespace pmtest
