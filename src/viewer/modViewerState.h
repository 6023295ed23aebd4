#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "imaging/PageRotation.h"

namespace tk {
class PictureBox;
}

// The page engine's shared state: what its layouts leave for the main window, the commands and
// the caption to read. Pairs of a direction are (horizontal, vertical) for zooms and (vertical,
// horizontal) for the scroll scales and flags, as the engine keeps them. ResetViewerState puts
// everything back as it is before the main window loads (tests call it between cases).
namespace viewer {

// The zoom of the shown page, 1 = 100 %; the two differ only while a fit page stretches it.
extern std::array<double, 2> ZoomFactor;
// The first and second page of a pair relative to ZoomFactor (both 1 unless one page is scaled).
extern std::array<double, 2> PageScaleFactors;
// Twips the picture moves per scroll unit; 0 or less where the page fits.
extern std::array<double, 2> ScrollScale;
// The last fit kept the other scroll bar's room free beside the page.
extern std::array<bool, 2> ViewFlags;
// The zooms of the last fit-width and fit-page layouts; (-100, -100): none.
extern std::array<double, 2> FitWidthZoom;
extern std::array<double, 2> FitBothZoom;
inline constexpr double kNoFitZoom = -100;
// Both fit zooms forgotten (before a resize, and by every relayout).
void ForgetFitZooms();
// The page pictures on screen: the first page's and the second page's (or the empty picture);
// not owned, nullptr before anything is shown.
extern std::array<tk::PictureBox*, 2> ShownPictures;
// How the shown pages are turned; both pages of a pair share the first page's turn.
extern std::array<PageRotation, 2> CurrentPageRotation;
// A layout runs; whoever started it clears the flag when the page is shown.
extern bool ZoomBusy;
// The scroll position of the page left by the last step forward, as fractions Value / Max of the
// main window's bars: (vertical, horizontal), 0 top or left to 1 bottom or right. A show that
// restores the scroll (going back one page) starts there.
extern std::array<double, 2> SavedScrollPos;
// A page is being shown (re-entrancy guard of page display).
extern bool ShowingPage;
// Keeps page display out while it lives, as a show in progress does (ShowingPage raised), and puts
// the flag back as it found it: for work that lets events run while a show must not start. What
// the reader asked meanwhile is done once the flag is down (ReaderAsks.h).
class ShowsHeldBack {
 public:
  ShowsHeldBack() : wasShowing_(ShowingPage) { ShowingPage = true; }
  ~ShowsHeldBack();
  ShowsHeldBack(const ShowsHeldBack&) = delete;
  ShowsHeldBack& operator=(const ShowsHeldBack&) = delete;

 private:
  bool wasShowing_;
};
// A line jump runs (re-entrancy guard of the jumps).
extern bool LineJumpActive;
// A page list has been started since the program began (the first one sets up the cache slots,
// the toolbar and the default view).
extern bool FirstListShown;
// The main window has the keyboard focus.
extern bool MainHasFocus;
// The largest picture a control takes, in twips, as the main window measured it at load.
extern int32_t MaxControlWidth, MaxControlHeight;

void ResetViewerState();

}  // namespace viewer
