/*
 * Puts one or two already cached pages on screen, with a transition when the page was turned and
 * one is set. The slots' pictures, page numbers and rotations are first copied into the shared
 * viewer state, which the layout and scroll bar steps then work from. For a transition, the frame
 * still on screen is copied to a covering surface before the layout replaces it, and its old
 * rectangle is handed to the animation. Clean-up runs last in every case, so a failed show still
 * uncovers the page.
 */
#include "viewer/modShowCachedPages.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "imaging/PictureCache.h"
#include "imaging/modVisualFunctions.h"
#include "platform/gdi/Stretch.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Units.h"
#include "ui/frmResources.h"
#include "viewer/PageWindow.h"
#include "viewer/ViewModeScroll.h"
#include "viewer/ZoomGeometry.h"
#include "viewer/modPageCache.h"
#include "viewer/modTransitions.h"
#include "viewer/modViewMode.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

int32_t RoundedWhole(double value) {
  return static_cast<int32_t>(modMainStart::RoundHalfToEven(value));
}

// A setting that does not read as a whole number counts as 0.
int32_t WholeSetting(int slot) {
  return static_cast<int32_t>(modMainStart::WholeNumberOf(modMainStart::Setting(slot)).value_or(0));
}

// ImageVisible's place before the change, in twips.
struct OldRectangle {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

// The part of the picture the viewport shows along one direction, in pixels: where it starts in
// the picture and on screen, and how long it is.
struct VisibleRun {
  // At most one of source and target is non-zero: a picture either starts inside the viewport or
  // is scrolled past its edge.
  int source = 0, target = 0, length = 0;
};

// Positions and extents come in twips, the run is in pixels. With 15 twips per pixel, position
// -300, extent 9000 and viewport 6000, source is 20; 8700 exceeds 6000, so length is 6300 / 15 -
// 20 = 400, the full viewport.
VisibleRun VisibleAlong(double position, double extent, double viewport, double twipsPerPixel) {
  VisibleRun run;
  if (position >= 0)
    run.target = RoundedWhole(position / twipsPerPixel);
  else
    run.source = RoundedWhole(-position / twipsPerPixel);
  // A picture lying wholly outside the viewport gives a length of zero or less, which the caller
  // must check before copying.
  run.length = extent + position <= viewport ? RoundedWhole(extent / twipsPerPixel - run.source)
                                             : RoundedWhole((viewport - position) / twipsPerPixel - run.source);
  return run;
}

// ImageTrans covers the viewport and shows what of the leaving frame was on screen, where it was.
OldRectangle KeepLeavingFrameRectangle(PageWindow& main) {
  tk::PictureBox& page = main.PagePicture();
  tk::PictureBox& viewport = main.Viewport();
  tk::PictureBox& frame = main.TransitionSurface();
  // Taken before the layout moves the page; the transition needs this rectangle later.
  const OldRectangle old{RoundedWhole(page.Left()), RoundedWhole(page.Top()), RoundedWhole(page.Width()),
                         RoundedWhole(page.Height())};
  frame.SetBackColor(viewport.BackColor());
  frame.SetLeft(0);
  frame.SetTop(0);
  frame.SetWidth(viewport.Width());
  frame.SetHeight(viewport.Height());
  frame.Cls();
  const VisibleRun x = VisibleAlong(page.Left(), page.Width(), viewport.Width(), tk::TwipsPerPixelX());
  const VisibleRun y = VisibleAlong(page.Top(), page.Height(), viewport.Height(), tk::TwipsPerPixelY());
  const tk::Bitmap32& leaving = page.Image();
  tk::Bitmap32& shown = frame.Image();
  // Source and target sizes are equal, so the copy does not scale.
  if (x.length > 0 && y.length > 0 && !leaving.Empty() && !shown.Empty())
    gdi::StretchBltRetrying(shown, x.target, y.target, x.length, y.length, leaving, x.source, y.source, x.length,
                            y.length, gdi::HALFTONE);
  frame.SetVisible(true);
  return old;
}

void RecordShownPages(std::span<PictureCache> slots, int firstSlot, int secondSlot, frmResources& resources) {
  PictureCache& first = slots[static_cast<size_t>(firstSlot)];
  // This points at the slot's own picture, so the slot must not take another page while shown;
  // ChooseVictimSlot spares slots whose page is in CurrentPage.
  ShownPictures[0] = first.mPictureData;
  modMainStart::CurrentPage[0] = first.mPagNumber;
  CurrentPageRotation[0] = first.mGirada;
  if (secondSlot == -1) {
    ShownPictures[1] = &resources.pctFreePicture;
    modMainStart::CurrentPage[1] = -1;
    return;
  }
  PictureCache& second = slots[static_cast<size_t>(secondSlot)];
  // Both pages of a pair share the first page's turn.
  modVisualFunctions::SetCachedRotation(second.mGirada, CurrentPageRotation[0], second);
  ShownPictures[1] = second.mPictureData;
  CurrentPageRotation[1] = second.mGirada;
  modMainStart::CurrentPage[1] = second.mPagNumber;
}

// The magnifier is hidden while the animation runs and comes back only if it was visible before.
void PlayTransition(PageWindow& main, const ViewSettings& settings, bool wasPair, const OldRectangle& old,
                    bool forward) {
  const bool magnifier = main.Magnifier().Visible();
  if (magnifier) main.Magnifier().SetVisible(false);
  RunTransition(wasPair, old.top, old.left, old.height, old.width, forward,
                static_cast<int16_t>(WholeSetting(cfg::kTransitionDirectionSlot)),
                static_cast<int16_t>(WholeSetting(cfg::kTransitionSpeedSlot)),
                static_cast<uint8_t>(WholeSetting(cfg::kTransitionSlot)), settings);
  if (magnifier) main.Magnifier().SetVisible(true);
}

void Show(PageWindow& main, const ViewSettings& settings, frmResources& resources, std::span<PictureCache> slots,
          int firstSlot, int secondSlot, bool restoreScroll, bool forward, bool backward) {
  // Read before RecordShownPages overwrites CurrentPage with the new pages.
  const bool wasPair = modMainStart::CurrentPage[1] != -1;
  RecordShownPages(slots, firstSlot, secondSlot, resources);
  // With neither direction set, as when the same page is shown again, there is no transition.
  const bool transition = (forward || backward) && modMainStart::Setting(cfg::kTransitionSlot) != "0";
  std::optional<OldRectangle> old;
  // Must precede ApplyViewMode, while the page picture still holds the leaving frame.
  if (transition) old = KeepLeavingFrameRectangle(main);
  ApplyViewMode(main, settings, kRelayout);
  ZoomBusy = false;
  SetUpScrollBarsForShownPages(main, settings, restoreScroll);
  // Only forward is passed on: a transition with it false runs as a backward turn.
  if (old) PlayTransition(main, settings, wasPair, *old, forward);
}

// Drops the picture and shrinks the box to one pixel, since twips per pixel is the size of one
// pixel.
void EmptySurface(tk::PictureBox& box) {
  box.SetPicture(nullptr);
  box.SetWidth(tk::TwipsPerPixelX());
  box.SetHeight(tk::TwipsPerPixelY());
}

// Also after a failure, so the leaving frame never stays over the view.
void CleanUp(PageWindow& main, frmResources& resources) {
  // The page is made visible before the covering surface is hidden.
  main.PagePicture().SetVisible(true);
  main.TransitionSurface().SetVisible(false);
  resources.ImageMousePointerAux.SetVisible(false);
  main.PagePicture().Refresh();
  resources.ImageTransB.Refresh();
  EmptySurface(main.TransitionSurface());
  EmptySurface(resources.ImageTransB);
  // Pending events run only once the first list has been shown.
  if (FirstListShown) tk::DoEvents();
  if (!resources.TimerCursorNull.Enabled()) resources.TimerCursorNull.SetEnabled(true);
}

bool IsSlot(int index, size_t count) {
  return index >= 0 && static_cast<size_t>(index) < count;
}

}  // namespace

void ShowCachedPages(int firstSlot, int secondSlot, bool restoreScroll, bool forward, bool backward,
                     const ViewSettings& settings) {
  PageWindow* main = AttachedPageWindow();
  const std::span<PictureCache> slots = PageCacheSlots;
  // A second slot of -1 means a single page; the first slot must always be a real one, otherwise
  // nothing changes.
  if (main == nullptr || !IsSlot(firstSlot, slots.size()) || (secondSlot != -1 && !IsSlot(secondSlot, slots.size())))
    return;
  frmResources& resources = tk::FormOf<frmResources>();
  try {
    Show(*main, settings, resources, slots, firstSlot, secondSlot, restoreScroll, forward, backward);
  } catch (...) {
    // Nothing more is shown; the clean-up below still takes the leaving frame away.
  }
  // Guarded separately, so a failure here does not reach the caller either.
  try {
    CleanUp(*main, resources);
  } catch (...) {
  }
}

}  // namespace viewer
