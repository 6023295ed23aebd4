// The toolbar slides into view and out of it, 80 twips a step with events running between steps,
// and follows the pointer while it hides itself. The pointer's moves during a wait may start the
// opposite slide inside a running one: the inner slide runs to its end, and the outer one then
// stops where the inner one left the frame.
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStartState.h"
#include "mainwindow/display/ToolbarRules.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/players/modWinAudioGeneric.h"
#include "mainwindow/players/modWinSpotify.h"
#include "mainwindow/players/modWinamp.h"
#include "ui/modViewerWaits.h"

bool frmMain::IsCloseFrmControles(double x, double y) {
  const mainwindow::FrameBox frame{frmControles.Left(), frmControles.Top(), frmControles.Width(),
                                   frmControles.Height()};
  return mainwindow::IsNearToolbar(viewer::ToolbarSideOf(modMainStart::Setting(cfg::kToolbarSideSlot)), frame, x, y,
                                   ToolbarShownByHover);
}

void frmMain::ToolbarFollowsPointer(double x, double y) {
  if (!frmControles.Visible()) return;
  const bool near = IsCloseFrmControles(x, y);
  if (near == ToolbarShownByHover) return;
  ToolbarShownByHover = near;
  if (modMainStart::ToolbarFixed) return;
  if (near)
    SacarfrmControles();
  else
    MeterfrmControles();
}

mainwindow::SlideFrame frmMain::ToolbarSlideFrame() {
  mainwindow::SlideFrame f;
  f.side = viewer::ToolbarSideOf(modMainStart::Setting(cfg::kToolbarSideSlot));
  f.frame = {frmControles.Left(), frmControles.Top(), frmControles.Width(), frmControles.Height()};
  f.limit = pct_FPVisible ? pct_FP.Left() : ScaleWidth();
  f.scaleHeight = ScaleHeight();
  f.viewportWidth = pctImageVisible.Width();
  f.viewportHeight = pctImageVisible.Height();
  return f;
}

void frmMain::MoveToolbarTo(double at) {
  const int side = viewer::ToolbarSideOf(modMainStart::Setting(cfg::kToolbarSideSlot));
  if (side == viewer::kSideLeft || side == viewer::kSideRight)
    frmControles.SetLeft(at);
  else
    frmControles.SetTop(at);
}

// The strip shows itself with a bottom toolbar only in its hide-on-events mode, when a player is
// there to show.
void frmMain::RevealMusicStripForSlide() {
  if (!mnuWinampAutohideEvents.Checked() || pctWinamp.Visible()) return;
  if (modWinAudioGeneric::FindMusicPlayerWindow() || modWinMedia::FindWinMedia() || modWinamp::FindWinamp() ||
      modWinSpotify::FindSpotifyWindow())
    pctWinamp.SetVisible(true);
}

void frmMain::PutStripOnToolbar() {
  pctWinamp.SetTop(frmControles.Top() - pctWinamp.Height());
}

// A slide that ends because the toolbar is fixed or the pointer is at it puts the frame exactly in
// place; one that the pointer left stays where it stopped.
void frmMain::SacarfrmControles() {
  ToolbarSliding = true;
  mainwindow::SlideFrame f = ToolbarSlideFrame();
  const bool bottom = f.side == viewer::kSideBottom;
  if (const auto settled = mainwindow::AlreadyInView(f)) {
    if (*settled != mainwindow::SlidingCoordinate(f)) MoveToolbarTo(*settled);
  } else {
    const auto wanted = [this] { return ToolbarShownByHover || modMainStart::ToolbarFixed; };
    if (bottom) RevealMusicStripForSlide();
    for (; mainwindow::SlideInGoesOn(f) && wanted(); f = ToolbarSlideFrame()) {
      MoveToolbarTo(mainwindow::SlideStep(f, true));
      if (bottom) PutStripOnToolbar();
      ui::WaitSeconds(mainwindow::kSlideWaitSeconds);
    }
    if (wanted()) {
      MoveToolbarTo(mainwindow::ShownPlace(ToolbarSlideFrame()));
      if (bottom) PutStripOnToolbar();
    }
  }
  ToolbarSliding = false;
}

// A fixed toolbar does not move, nor does the focus. The slide stops as soon as the pointer comes
// back, and leaves the frame there.
void frmMain::MeterfrmControles() {
  ToolbarSliding = true;
  if (!modMainStart::ToolbarFixed) {
    core::RunSkipping([this] { GiveFocusBack(); });
    core::RunSkipping([this] {
      mainwindow::SlideFrame f = ToolbarSlideFrame();
      if (mainwindow::AlreadyParked(f)) return;
      const bool bottom = f.side == viewer::kSideBottom;
      for (; mainwindow::SlideOutGoesOn(f) && !ToolbarShownByHover; f = ToolbarSlideFrame()) {
        MoveToolbarTo(mainwindow::SlideStep(f, false));
        if (bottom) pctWinamp.SetTop(pctWinamp.Top() + mainwindow::kSlideStep);
        ui::WaitSeconds(mainwindow::kSlideWaitSeconds);
      }
      if (ToolbarShownByHover) return;
      MoveToolbarTo(mainwindow::ParkedPlace(ToolbarSlideFrame()));
      if (bottom) pctWinamp.SetTop(ScaleHeight() - pctWinamp.Height() - (HScroll1.Visible() ? HScroll1.Height() : 0));
    });
  }
  ToolbarSliding = false;
}
