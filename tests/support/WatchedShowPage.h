#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "viewer/ShowPageHooks.h"

namespace pmtest {

// A test's own ShowPage while it lives, put in place through the page engine's show-page hooks. A
// call it hands on to viewer::ShowPage runs the engine's own show, unwatched.
class ScopedShowPage : private viewer::ShowPageHooks {
 public:
  using Call = std::function<bool(int16_t page, const viewer::ShowPageOptions& options)>;
  explicit ScopedShowPage(Call call) : call_(std::move(call)), installed_(*this) {}

 private:
  bool ShowPage(int16_t page, const viewer::ShowPageOptions& options) override {
    if (inCall_) return viewer::ShowPageHooks::ShowPage(page, options);
    inCall_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{inCall_};
    return call_(page, options);
  }

  Call call_;
  bool inCall_ = false;
  viewer::ScopedShowPageHooks installed_;
};

}  // namespace pmtest
