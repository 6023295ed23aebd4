#pragma once

// How big the comic manager opens beside the main window, in twips. It is drawn 12060 x 8715
// with a preview of 4335 x 5320; the manager grows only when 0.85 of the main window's height
// (at most the screen's) is more than that, the preview taking the extra height in its own
// proportions, and it is never wider than 0.8 of the main window (at most the screen).
namespace manager {

inline constexpr double kManagerDesignWidth = 12060, kManagerDesignHeight = 8715;
inline constexpr double kPreviewDesignWidth = 4335, kPreviewDesignHeight = 5320;

struct ManagerSize {
  bool grows = false;
  // What the window and the preview grow by; the rest of the layout moves by these.
  double dw = 0, dh = 0;
  double previewWidth = kPreviewDesignWidth, previewHeight = kPreviewDesignHeight;
};

ManagerSize ManagerWindowSize(double mainWidth, double mainHeight, double screenWidth, double screenHeight,
                              double previewWidth = kPreviewDesignWidth, double previewHeight = kPreviewDesignHeight);

}  // namespace manager
