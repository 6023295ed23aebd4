/*
 * Lets tests poll for a condition under a deadline that the environment can change.
 */
#include "support/Waits.h"

#include <cstdlib>
#include <thread>

namespace pmtest {

std::chrono::milliseconds WaitDeadline() {
  const char* text = std::getenv("PELMORAD_TEST_WAIT_SECONDS");
  const int seconds = text != nullptr ? std::atoi(text) : 0;
  // Unset, non-numeric, zero and negative values all give 90.
  return std::chrono::seconds(seconds > 0 ? seconds : 90);
}

bool WaitUntil(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + WaitDeadline();
  // The condition is checked before the clock, so it runs at least once.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace pmtest
