#pragma once

#include <compare>
#include <cstdint>

#include "platform/instance/InstanceFolder.h"

// A start of the program as the copies tell starts apart: when its process began, then its process
// id. The id alone would name another start once the ids wrap around; the time orders starts by when
// each began, not by which reached the start's claim first. Starts that began within one tick of the
// kernel's clock (10 ms) are ordered by their ids.
namespace platform {

struct StartIdentity {
  uint64_t began = 0;  // the process's start in clock ticks since boot; 0 when it could not be read
  InstanceId pid = 0;

  auto operator<=>(const StartIdentity&) const = default;

  // A number that differs for different starts (ids stay below 2^22, starts below 2^42 ticks), and
  // is 0 only for no start at all.
  static constexpr int kPidBits = 22;
  uintptr_t Token() const {
    static_assert(sizeof(uintptr_t) >= sizeof(uint64_t));
    return static_cast<uintptr_t>((began << kPidBits) | static_cast<uint32_t>(pid));
  }
};

// Whether `start` began before `other`. Only starts whose times are both known are ordered: one whose
// time could not be read is neither earlier nor later than another, as ids alone may have wrapped.
inline bool BeganBefore(const StartIdentity& start, const StartIdentity& other) {
  return start.began != 0 && other.began != 0 && start < other;
}

// This process's start.
StartIdentity OwnStart();
// The start of a running process, read from /proc/PID/stat (its 22nd field); `began` stays 0 when it
// cannot be read (the process has ended). Read while the process is known to run, as a connected
// peer waiting for its answer: an ended process's id may name another one.
StartIdentity StartOfProcess(InstanceId pid);

}  // namespace platform
