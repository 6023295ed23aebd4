#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "core/HookSlot.h"
#include "viewer/ShowPageHooks.h"

namespace pmtest {

// A test's own ShowPage while it lives, put in front of the show-page hooks already in place. A
// call it hands on to viewer::ShowPage runs the show of the hooks before it, unwatched.
class ScopedShowPage : private viewer::ShowPageHooks {
 public:
  using Call = std::function<bool(int16_t page, const viewer::ShowPageOptions& options)>;
  explicit ScopedShowPage(Call call)
      : call_(std::move(call)), before_(core::HookSlot<viewer::ShowPageHooks>::Current()), installed_(*this) {}

 private:
  bool ShowPage(int16_t page, const viewer::ShowPageOptions& options) override {
    if (inCall_) return before_.ShowPage(page, options);
    inCall_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{inCall_};
    return call_(page, options);
  }

  Call call_;
  bool inCall_ = false;
  viewer::ShowPageHooks& before_;
  viewer::ScopedShowPageHooks installed_;
};

}  // namespace pmtest
