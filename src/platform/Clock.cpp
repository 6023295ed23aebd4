/*
 * Gives the program its time through one replaceable pointer, which starts at a system clock built
 * on the standard library. The pointer is a plain variable without a lock.
 */
#include "platform/Clock.h"

#include <thread>

namespace platform {
namespace {

class SystemClock : public Clock {
 public:
  // The steady clock is used because setting the system's time does not move it.
  int64_t Milliseconds() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::chrono::system_clock::time_point WallTime() const override { return std::chrono::system_clock::now(); }
  void Sleep(int64_t ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

SystemClock systemClock;
Clock* current = &systemClock;

}  // namespace

Clock& CurrentClock() {
  return *current;
}

void SetClock(Clock* clock) {
  current = clock != nullptr ? clock : &systemClock;
}

}  // namespace platform
