#pragma once

#include <cstdint>

// Window handles are unique among the user's running processes, as the hand-off between copies
// of the program needs: the process id in the high 32 bits, a number of that process's own in
// the low 32 bits. A handle thus names the copy its window belongs to.
namespace platform {

using WindowHandle = std::intptr_t;
static_assert(sizeof(WindowHandle) >= 8, "a handle holds a process id and a serial");

constexpr WindowHandle MakeWindowHandle(int32_t process, uint32_t serial) {
  return static_cast<WindowHandle>((static_cast<uint64_t>(static_cast<uint32_t>(process)) << 32) | serial);
}

// The process a handle belongs to; 0 for 0, negative handles and numbers without one.
constexpr int32_t ProcessOfWindow(WindowHandle window) {
  if (window <= 0) return 0;
  const uint64_t high = static_cast<uint64_t>(window) >> 32;
  return high <= static_cast<uint64_t>(INT32_MAX) ? static_cast<int32_t>(high) : 0;
}

}  // namespace platform
