/*
 * Checks that a ScopedClock swaps the clock CurrentClock returns until its block ends, and that
 * the default clock doesn't step back.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, FakeClockReplacesTheSystemClockWhileInstalled) {
  platform::Clock& system = platform::CurrentClock();
  platform::FakeClock fake(1000);
  {
    platform::ScopedClock scope(fake);
    EXPECT_EQ(&platform::CurrentClock(), &fake);
    fake.Advance(250);
    EXPECT_EQ(platform::CurrentClock().Milliseconds(), 1250);
  }
  EXPECT_EQ(&platform::CurrentClock(), &system);
}

TEST(Clock, SystemClockNeverGoesBackwards) {
  platform::Clock& clock = platform::CurrentClock();
  int64_t previous = clock.Milliseconds();
  for (int i = 0; i < 1000; ++i) {
    int64_t now = clock.Milliseconds();
    // Equal readings pass, since many turns can fall within one millisecond.
    EXPECT_GE(now, previous);
    previous = now;
  }
}

}  // namespace
