#pragma once

#include "core/HookSlot.h"

// The composition the background colour commands run on the new colour.
// A seam because a composition fails only when memory runs out, which a test cannot bring about:
// tests make it fail to see the earlier colour put back.
namespace mainwindow {

class BackColourHooks {
 public:
  virtual ~BackColourHooks() = default;

  // viewer::RecomposeVisibleImage: the shown pages composed again into the main window's picture.
  virtual void RecomposeVisibleImage();
};

inline BackColourHooks& CurrentBackColourHooks() {
  return core::HookSlot<BackColourHooks>::Current();
}
using ScopedBackColourHooks = core::HookSlot<BackColourHooks>::Scoped;

}  // namespace mainwindow
