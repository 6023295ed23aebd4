#pragma once

#include <cstdint>
#include <string>

#include "platform/toolkit/Control.h"

namespace tk {

// A Timer control. It ticks only while events are dispatched (the idle loop or DoEvents), counts
// from the moment it is switched on or its interval changes, is off with interval 0, and never
// re-enters its own Timer handler: a tick that falls due while the handler runs is dropped.
// Timers tick while their form is loaded, shown or not.
class TimerControl : public Control {
 public:
  TimerControl(Control* parent, std::string name);
  ~TimerControl() override;
  const char* Kind() const override { return "Timer"; }
  bool CanTakeFocus() const override { return false; }
  bool HasFont() const override { return false; }
  intptr_t hWnd() const override { return 0; }

  int Interval() const;
  void SetInterval(int milliseconds);
  // Enabled is the common property; switching it on restarts the countdown.
  bool Running() const;

  Event<> Timer;

  void CopyPropertiesFrom(const Control& other) override;

 protected:
  void FormLoaded() override { Restart(); }
  void EnabledChanged() override { Restart(); }

 private:
  friend struct TimerAccess;
  void Restart();

  int interval_ = 0;
  int64_t startedAt_ = 0;
  bool ticking_ = false;
};

namespace detail {
// Fires every due timer once; returns the milliseconds until the next one falls due (-1: none).
int64_t FireDueTimers();
int64_t MillisecondsUntilNextTimer();
}  // namespace detail

}  // namespace tk
