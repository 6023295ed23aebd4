#include "platform/Clock.h"

namespace platform {
namespace {

class SystemClock : public Clock {
 public:
  int64_t Milliseconds() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::chrono::system_clock::time_point WallTime() const override { return std::chrono::system_clock::now(); }
};

SystemClock systemClock;
Clock* current = &systemClock;

}  // namespace

Clock& CurrentClock() { return *current; }

void SetClock(Clock* clock) { current = clock != nullptr ? clock : &systemClock; }

}  // namespace platform
