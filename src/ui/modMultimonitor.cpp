/*
 * Works out, in twips, where a window or a full-screen view may lie on the desktop. Each query
 * reads the monitor list anew; nothing is cached between calls. GetMonitorArea and
 * KeepInsideDesktop start from the primary screen and replace or widen it when SeveralMonitors
 * returns something. For the monitors taken together, EdgesOf turns them into edge lists,
 * LargestCoveredRectangle pairs those edges into candidates, and IsRectangleCovered checks each by
 * asking IsPointOnAnyMonitor about sample points.
 */
#include "ui/modMultimonitor.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "core/modMainStart.h"
#include "platform/toolkit/Screen.h"
#include "ui/modViewerWaits.h"

namespace modMultimonitor {
namespace {

// Sample points along each side and across the inside of a candidate rectangle.
constexpr int kSamples = 25;

// Rounds first, then clamps, because casting a double outside the int32 range is undefined
// behaviour.
int32_t ToInt32(double value) {
  return static_cast<int32_t>(std::clamp(modMainStart::RoundHalfToEven(value), -2147483648.0, 2147483647.0));
}

// The display's monitors; none when it cannot list them.
std::optional<std::vector<tk::MonitorInfo>> CollectMonitors() {
  try {
    std::vector<tk::MonitorInfo> monitors = tk::Screen::Monitors();
    if (monitors.empty()) return std::nullopt;
    return monitors;
  } catch (...) {
    return std::nullopt;
  }
}

// A monitor without an area tells nothing of its place and is left out.
bool Readable(const tk::MonitorInfo& monitor) {
  return monitor.width > 0 && monitor.height > 0;
}

// The monitors that count, when there are at least two of them listed; none otherwise.
std::vector<tk::MonitorInfo> SeveralMonitors() {
  std::vector<tk::MonitorInfo> readable;
  const auto monitors = CollectMonitors();
  // The two are counted before monitors without an area are dropped, so the result can hold a
  // single monitor.
  if (!monitors || monitors->size() < 2) return readable;
  std::copy_if(monitors->begin(), monitors->end(), std::back_inserter(readable), Readable);
  return readable;
}

struct Twips {
  double x, y;  // per pixel, across and down
};

Twips TwipsPerPixel() {
  return {tk::Screen::TwipsPerPixelX(), tk::Screen::TwipsPerPixelY()};
}

void PrimaryScreen(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
  left = top = 0;
  // The width arrives as an unrounded double, while the height is already rounded and clamped.
  width = ToInt32(ui::ScreenWidthTwips());
  height = ui::ScreenHeightTwips();
}

MonitorEdges EdgesOf(const std::vector<tk::MonitorInfo>& monitors, Twips tpp) {
  MonitorEdges edges;
  for (const tk::MonitorInfo& m : monitors) {
    edges.lefts.push_back(ToInt32(m.left * tpp.x));
    // Added as doubles, since the sum of two ints could overflow. At 15 twips per pixel, a monitor
    // 1920 wide at left 1920 gives the edges 28800 and 57600.
    edges.rights.push_back(ToInt32((static_cast<double>(m.left) + m.width) * tpp.x));
    edges.tops.push_back(ToInt32(m.top * tpp.y));
    edges.bottoms.push_back(ToInt32((static_cast<double>(m.top) + m.height) * tpp.y));
  }
  return edges;
}

}  // namespace

// Counts listed monitors even when they have no area, unlike SeveralMonitors.
int32_t GetMonitorCount() {
  const auto monitors = CollectMonitors();
  return monitors ? static_cast<int32_t>(monitors->size()) : 1;
}

void GetMonitorArea(int32_t x, int32_t y, bool all, int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
  // Filled in first, so the early return and a point on no monitor both leave a usable area.
  PrimaryScreen(left, top, width, height);
  const std::vector<tk::MonitorInfo> monitors = SeveralMonitors();
  if (monitors.empty()) return;
  const Twips tpp = TwipsPerPixel();
  if (all) {
    // Two pixels, or 30 at 15 twips per pixel, so that a hairline gap between neighbours does not
    // split the desktop.
    const int32_t tolerance = ToInt32(2 * std::max(tpp.x, tpp.y));
    LargestCoveredRectangle(EdgesOf(monitors, tpp), kSamples, tolerance, left, width, top, height);
    return;
  }
  for (const tk::MonitorInfo& m : monitors) {
    const double right = static_cast<double>(m.left) + m.width, bottom = static_cast<double>(m.top) + m.height;
    // Both edges count, so a point on a shared border belongs to whichever monitor is listed
    // first.
    if (tpp.x * m.left <= x && x <= tpp.x * right && tpp.y * m.top <= y && y <= tpp.y * bottom) {
      left = ToInt32(tpp.x * m.left);
      top = ToInt32(tpp.y * m.top);
      width = ToInt32(tpp.x * m.width);
      height = ToInt32(tpp.y * m.height);
      return;
    }
  }
}

void KeepInsideDesktop(int32_t left, int32_t top, int32_t width, int32_t height, int32_t& newLeft, int32_t& newTop) {
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  PrimaryScreen(minX, minY, maxX, maxY);
  const std::vector<tk::MonitorInfo> monitors = SeveralMonitors();
  const MonitorEdges edges = EdgesOf(monitors, TwipsPerPixel());
  // With fewer than two monitors listed this loop does nothing and the primary screen stays the
  // limit. A monitor to the left has negative edges: 1920 pixels at 15 twips take minX to -28800.
  for (size_t k = 0; k < monitors.size(); ++k) {
    minX = std::min(minX, edges.lefts[k]);
    minY = std::min(minY, edges.tops[k]);
    maxX = std::max(maxX, edges.rights[k]);
    maxY = std::max(maxY, edges.bottoms[k]);
  }
  // 64 bits, so a huge window cannot wrap around.
  int64_t x = left, y = top;
  if (x < minX) x = minX;
  if (y < minY) y = minY;
  // Runs after the left check and so wins over it: a window 30000 wide at 0 on a desktop from 0 to
  // 28800 ends at -1200.
  if (x + width > maxX) x = static_cast<int64_t>(maxX) - width;
  if (y + height > maxY) y = static_cast<int64_t>(maxY) - height;
  newLeft = ToInt32(static_cast<double>(x));
  newTop = ToInt32(static_cast<double>(y));
}

void LargestCoveredRectangle(const MonitorEdges& edges, int samples, int32_t tolerance, int32_t& left, int32_t& width,
                             int32_t& top, int32_t& height) {
  // The edges stay in the order found, unsorted, so a pair may run from right to left; hence the
  // absolute spans and the minimum below.
  std::vector<int32_t> xs, ys;
  for (size_t k = 0; k < edges.lefts.size(); ++k) {
    AddDistinctValue(edges.lefts[k], xs);
    AddDistinctValue(edges.rights[k], xs);
    AddDistinctValue(edges.tops[k], ys);
    AddDistinctValue(edges.bottoms[k], ys);
  }
  left = width = top = height = 0;
  int64_t best = 0;
  for (size_t a = 0; a + 1 < xs.size(); ++a) {
    for (size_t b = a + 1; b < xs.size(); ++b) {
      for (size_t i = 0; i + 1 < ys.size(); ++i) {
        for (size_t j = i + 1; j < ys.size(); ++j) {
          // Large desktops pass 32 bits.
          const int64_t across = std::llabs(static_cast<int64_t>(xs[b]) - xs[a]);
          const int64_t down = std::llabs(static_cast<int64_t>(ys[j]) - ys[i]);
          // The cheap area test comes first and spares the sampling for candidates that cannot
          // win. Its <= also keeps the first of equal areas.
          if (across * down <= best || !IsRectangleCovered(xs[a], xs[b], ys[i], ys[j], samples, edges, tolerance))
            continue;
          best = across * down;
          left = std::min(xs[a], xs[b]);
          width = ToInt32(static_cast<double>(across));
          top = std::min(ys[i], ys[j]);
          height = ToInt32(static_cast<double>(down));
        }
      }
    }
  }
}

bool IsRectangleCovered(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int samples, const MonitorEdges& edges,
                        int32_t tolerance) {
  auto on = [&](int32_t x, int32_t y) { return IsPointOnAnyMonitor(x, y, edges, tolerance); };
  // Corners go first because they rule out most bad candidates with four tests; a full pass with
  // 25 samples takes 729.
  if (!on(x1, y1) || !on(x1, y2) || !on(x2, y1) || !on(x2, y2)) return false;
  const double spanX = static_cast<double>(x2) - x1, spanY = static_cast<double>(y2) - y1;
  // Dividing by samples + 1 keeps the points off both ends, which the corners cover: a span of
  // 2600 with 25 samples gives steps of 100. A negative span works too.
  auto step = [samples](int32_t from, double span, int i) { return ToInt32(from + span * i / (samples + 1)); };
  for (int i = 1; i <= samples; ++i) {
    const int32_t xi = step(x1, spanX, i), yi = step(y1, spanY, i);
    if (!on(xi, y1) || !on(xi, y2) || !on(x1, yi) || !on(x2, yi)) return false;
    for (int j = 1; j <= samples; ++j) {
      if (!on(xi, step(y1, spanY, j))) return false;
    }
  }
  return true;
}

bool IsPointOnAnyMonitor(int32_t x, int32_t y, const MonitorEdges& edges, int32_t tolerance) {
  // 64 bits, because an edge near the int32 limits plus or minus the tolerance would overflow.
  const int64_t px = x, py = y;
  for (size_t k = 0; k < edges.lefts.size(); ++k) {
    if (px >= static_cast<int64_t>(edges.lefts[k]) - tolerance &&
        px <= static_cast<int64_t>(edges.rights[k]) + tolerance &&
        py >= static_cast<int64_t>(edges.tops[k]) - tolerance &&
        py <= static_cast<int64_t>(edges.bottoms[k]) + tolerance)
      return true;
  }
  return false;
}

// Compares exactly, so edges one twip apart stay two values.
void AddDistinctValue(int32_t value, std::vector<int32_t>& list) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace modMultimonitor
