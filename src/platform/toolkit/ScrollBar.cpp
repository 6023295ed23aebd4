/*
 * Keeps a scroll bar's value between its two bounds and decides which writes and drags raise
 * Change or Scroll; a moving drag raises Scroll, and its release raises at most one Change.
 */
#include "platform/toolkit/ScrollBar.h"

#include <algorithm>

namespace tk {

ScrollBar::ScrollBar(Control* parent, std::string name, bool vertical)
    : Control(parent, std::move(name)), vertical_(vertical) {}

int ScrollBar::Clamp(int value) const {
  // std::clamp needs its lower bound first, so a reversed bar with min 10 and max 0 still clamps
  // to 0..10.
  return std::clamp(value, std::min(s_.min, s_.max), std::max(s_.min, s_.max));
}

void ScrollBar::SetValue(int value) {
  if (Store(s_.value, Clamp(value), Aspect::Value)) Raise(Change);
}

void ScrollBar::KeepValueInRange() {
  Changed(Aspect::Value);
  if (Clamp(s_.value) != s_.value) {
    s_.value = Clamp(s_.value);
    Changed(Aspect::Value);
    Raise(Change);
  }
}

void ScrollBar::SetMin(int value) {
  if (Store(s_.min, value, Aspect::Value)) KeepValueInRange();
}

void ScrollBar::SetMax(int value) {
  if (Store(s_.max, value, Aspect::Value)) KeepValueInRange();
}

void ScrollBar::UserScrolling(int value) {
  if (!dragging_) {
    dragging_ = true;
    dragFrom_ = s_.value;
  }
  value = Clamp(value);
  if (s_.value == value) return;
  s_.value = value;
  Raise(Scroll);
}

void ScrollBar::UserReleasedThumb(int value) {
  value = Clamp(value);
  // Compared with the value where the drag began, not the last one: dragging from 3 to 8 and back
  // to 3 raises no Change.
  const int from = dragging_ ? dragFrom_ : s_.value;
  dragging_ = false;
  s_.value = value;
  if (value == from) return;
  Changed(Aspect::Value);
  Raise(Change);
}

void ScrollBar::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  s_ = static_cast<const ScrollBar&>(other).s_;
}

}  // namespace tk
