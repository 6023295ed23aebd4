#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// The program's sense of time. Everything that waits or stamps asks the current clock,
// so tests can swap in a FakeClock and advance time instead of sleeping.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds from an arbitrary fixed start; never goes backwards.
  virtual int64_t Milliseconds() const = 0;
  virtual std::chrono::system_clock::time_point WallTime() const = 0;
  // Blocks the calling thread for about this many milliseconds (nothing for 0 or less).
  virtual void Sleep(int64_t ms) = 0;
};

// The clock in force: the system clock unless a test installed another one.
Clock& CurrentClock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);

class FakeClock : public Clock {
 public:
  explicit FakeClock(int64_t startMs = 0,
                     std::chrono::system_clock::time_point wall = std::chrono::system_clock::time_point{})
      : ms_(startMs), wall_(wall) {}
  int64_t Milliseconds() const override { return ms_; }
  std::chrono::system_clock::time_point WallTime() const override { return wall_; }
  // A sleep passes at once: the time moves on by the time slept.
  void Sleep(int64_t ms) override { Advance(ms > 0 ? ms : 0); }
  void Advance(int64_t ms) {
    ms_ += ms;
    wall_ += std::chrono::milliseconds(ms);
  }
  void SetWallTime(std::chrono::system_clock::time_point wall) { wall_ = wall; }

 private:
  int64_t ms_;
  std::chrono::system_clock::time_point wall_;
};

// Installs a clock for the lifetime of the object.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) { SetClock(&clock); }
  ~ScopedClock() { SetClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace platform
