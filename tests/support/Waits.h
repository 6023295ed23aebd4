#pragma once

#include <chrono>
#include <functional>

// Tests that start a process or a window wait for what they expect to see, never for a fixed
// time. The deadline is generous, as CI may be a loaded two-core machine; only a failing test
// ever waits for all of it.
namespace pmtest {

// How long a wait may take: 90 s, or PELMORAD_TEST_WAIT_SECONDS.
std::chrono::milliseconds WaitDeadline();

// Polls the condition until it holds (true) or the deadline has passed (false).
bool WaitUntil(const std::function<bool()>& condition);

}  // namespace pmtest
