#include "ui/modViewerWaits.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Screen.h"

namespace ui {
namespace {

int64_t Now() {
  return platform::CurrentClock().Milliseconds();
}

// NaN and negative lengths give 0; absurd ones stop at about thirty years.
int64_t WaitMilliseconds(float seconds) {
  double ms = static_cast<double>(seconds) * 1000.0;
  if (!(ms > 0)) return 0;
  return std::llround(std::min(ms, 1e12));
}

std::optional<tk::MonitorInfo> PrimaryMonitor() {
  for (const tk::MonitorInfo& monitor : tk::Screen::Monitors()) {
    if (monitor.primary) return monitor;
  }
  return std::nullopt;
}

}  // namespace

void WaitSeconds(float a_fSeconds) {
  try {
    // The clock is monotonic: it does not restart at midnight, so the end never moves.
    int64_t end = Now() + WaitMilliseconds(a_fSeconds);
    tk::DoEvents();
    for (int64_t now = Now(); now < end; now = Now()) tk::WaitForEvents(end - now);
  } catch (...) {
    // An error only shortens the wait.
  }
}

void WaitSecondsNoEvents(float a_fSeconds) {
  try {
    int64_t end = Now() + WaitMilliseconds(a_fSeconds);
    for (int64_t now = Now(); now < end; now = Now()) platform::CurrentClock().Sleep(end - now);
  } catch (...) {
    // An error only shortens the wait.
  }
}

double ScreenWidthTwips() {
  double width = 0;
  if (auto monitor = PrimaryMonitor()) width = monitor->width * tk::Screen::TwipsPerPixelX();
  if (!(width > 0)) width = tk::Screen::Width();
  return width;
}

int32_t ScreenHeightTwips() {
  double height = 0;
  if (auto monitor = PrimaryMonitor()) height = monitor->height * tk::Screen::TwipsPerPixelY();
  if (!(height > 0)) height = tk::Screen::Height();
  double rounded = std::nearbyint(height);  // halves to even
  if (std::isnan(rounded)) return 0;
  return static_cast<int32_t>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

bool IsWindows64(bool /*a_bDefault*/) {
  return sizeof(void*) >= 8;
}

}  // namespace ui
