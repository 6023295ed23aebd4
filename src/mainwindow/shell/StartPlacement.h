#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// The plain rules of the main window's start: its size, position and state from the settings,
// full screen at start and the music strip's mode. Lengths in twips.
namespace mainwindow {

inline constexpr double kDesignWidth = 12720;
inline constexpr double kDesignHeight = 8925;

// (left, top, width, height) in, (left, top) out: where the window may stand.
using KeepInsideDesktopFn = std::function<void(int32_t, int32_t, int32_t, int32_t, int32_t&, int32_t&)>;

struct StartPlacement {
  double width = kDesignWidth;
  double height = kDesignHeight;
  int32_t left = 0;
  int32_t top = 0;
  bool maximized = false;
};

// cfg::kMaximisedSlot, and cfg::kWindowLeftSlot to cfg::kWindowHeightSlot (left, top, width, height; "0": the design
// size) on a screen of `screenWidth` x `screenHeight` twips. A stored size is at least 15 % of the screen and at most
// the screen; a size that does not convert counts as 0. A position that does not convert leaves the window at 0, 0; any
// other goes through `keepInside`.
StartPlacement StartWindowPlacement(bool maximised, const std::array<std::string, 4>& slots111to114, double screenWidth,
                                    int32_t screenHeight, const KeepInsideDesktopFn& keepInside);

// Whether the window starts in full screen: asked for (cfg::kStartInFullScreenSlot) and the start path (the command
// line, else the last document, cfg::kLastDocumentSlot, when cfg::kResumeLastSlot is on) names an existing file or
// folder.
bool StartsInFullScreen(bool fullScreenAsked, const std::string& commandLine, bool resumeLast,
                        const std::string& lastDocument, const std::function<bool(const std::string&)>& pathExists);

enum class MusicStripMode { None, AutoHide, Visible };
// cfg::kMusicStripSlot: "1" (older files) and "2" auto-hide, "3" visible, anything else none.
MusicStripMode MusicStripModeOf(const std::string& slot62);

// Half the window's frame height (title, borders, menu bar), at least 1 twip.
int32_t HalfFrameHeight(double height, double scaleHeight);

}  // namespace mainwindow
