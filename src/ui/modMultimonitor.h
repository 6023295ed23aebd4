#pragma once

#include <cstdint>
#include <vector>

// The monitors, for the main window: how many there are, the rectangle full screen covers and
// where a window must stand to stay on the desktop. Positions and sizes are twips; the toolkit
// lists each monitor's whole rectangle (not its work area) in pixels, in the display's order.
// Unless at least two monitors are listed, the primary screen's size stands for the desktop.
//
// Where the session gives no absolute window positions (Wayland without X11), callers pass the
// position the toolkit last set, which is all the program knows.
namespace modMultimonitor {

// The monitors' edges in twips, one entry per monitor in the display's order.
struct MonitorEdges {
  std::vector<int32_t> lefts, rights, tops, bottoms;
};

// 1 unless at least one monitor is listed.
int32_t GetMonitorCount();

// Without `all`, the first monitor whose rectangle holds the point (edges included); with `all`,
// the largest rectangle the monitors together cover. The primary screen when none applies.
void GetMonitorArea(int32_t x, int32_t y, bool all, int32_t& left, int32_t& top, int32_t& width, int32_t& height);

// Left and top first kept from passing the desktop's top-left, then right and bottom from passing
// its bottom-right, so a window larger than the desktop ends aligned to the right or bottom.
void KeepInsideDesktop(int32_t left, int32_t top, int32_t width, int32_t height, int32_t& newLeft, int32_t& newTop);

// The largest rectangle between two distinct x edges and two distinct y edges whose sample
// points all lie on some monitor (within `tolerance`); the first found of equal areas. All four
// are 0 when no rectangle is covered.
void LargestCoveredRectangle(const MonitorEdges& edges, int samples, int32_t tolerance, int32_t& left, int32_t& width,
                             int32_t& top, int32_t& height);

// Whether the four corners, `samples` points along each side and a samples x samples grid inside
// all lie on some monitor.
bool IsRectangleCovered(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int samples, const MonitorEdges& edges,
                        int32_t tolerance);

bool IsPointOnAnyMonitor(int32_t x, int32_t y, const MonitorEdges& edges, int32_t tolerance);

// Appends the value unless the list holds it already.
void AddDistinctValue(int32_t value, std::vector<int32_t>& list);

}  // namespace modMultimonitor
