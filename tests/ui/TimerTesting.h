#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/modMainStartState.h"
#include "platform/Clock.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace uitest {

// The resource window loaded at time 0 of a fake clock, which moves on only while a test lets
// time pass with events running, so every tick comes exactly when it is due.
class TimerTest : public testing::Test {
 protected:
  TimerTest() { tk::Load(resources); }
  ~TimerTest() override {
    tk::DestroyAllForms();
    modMainStart::ResetCoreState();
  }

  int64_t Now() const { return clock.Milliseconds(); }
  // Lets `ms` milliseconds pass with events running.
  void Pass(int64_t ms) {
    const int64_t end = Now() + ms;
    for (int64_t now = Now(); now < end; now = Now()) tk::WaitForEvents(end - now);
  }
  void PassUntil(int64_t at) { Pass(at - Now()); }
  // What a caller that wants a fresh interval does.
  static void Restart(tk::TimerControl& timer) {
    timer.SetEnabled(false);
    timer.SetEnabled(true);
  }

  platform::FakeClock clock{0};
  platform::ScopedClock useClock{clock};
  // The core's state is reset before the window is made, so the window's page list is FileList.
  bool coreReset_ = (modMainStart::ResetCoreState(), true);
  frmResources& resources = tk::FormOf<frmResources>();
};

}  // namespace uitest
