#pragma once

#include <string>

#include "platform/toolkit/Control.h"

namespace tk {

// A scroll bar. Setting Value to a different value runs Change inside the write; the same value
// runs nothing. Values are kept between Min and Max (Min may exceed Max: a reversed bar); lowering
// Max below Value moves Value and runs Change. Scroll runs while the user drags the thumb, and
// Change once the thumb is released where the drag did not start.
class ScrollBar : public Control {
 public:
  ScrollBar(Control* parent, std::string name, bool vertical);

  bool Vertical() const { return vertical_; }
  int Min() const { return Read(s_.min); }
  void SetMin(int value);
  int Max() const { return Read(s_.max); }
  void SetMax(int value);
  int Value() const { return Read(s_.value); }
  void SetValue(int value);
  int SmallChange() const { return Read(s_.smallChange); }
  void SetSmallChange(int value) { Store(s_.smallChange, value, Aspect::Value); }
  int LargeChange() const { return Read(s_.largeChange); }
  void SetLargeChange(int value) { Store(s_.largeChange, value, Aspect::Value); }

  Event<> Change;
  Event<> Scroll;

  // For the display backend: the thumb is being dragged (Scroll), it was released (Change), or the
  // value moved by arrows, page clicks or keys (Change).
  void UserScrolling(int value);
  void UserReleasedThumb(int value);
  void UserChanged(int value) { SetValue(value); }

  void CopyPropertiesFrom(const Control& other) override;

 private:
  int Clamp(int value) const;
  void KeepValueInRange();

  bool vertical_;
  bool dragging_ = false;
  int dragFrom_ = 0;  // the value when the drag began
  struct State {
    int min = 0, max = 32767, value = 0, smallChange = 1, largeChange = 1;
  } s_;
};

class HScrollBar : public ScrollBar {
 public:
  HScrollBar(Control* parent, std::string name) : ScrollBar(parent, std::move(name), false) {}
  const char* Kind() const override { return "HScrollBar"; }
};

class VScrollBar : public ScrollBar {
 public:
  VScrollBar(Control* parent, std::string name) : ScrollBar(parent, std::move(name), true) {}
  const char* Kind() const override { return "VScrollBar"; }
};

}  // namespace tk
