/*
 * Prepares the surfaces a page turn is drawn from, then plays it. RunTransition hands the old
 * rectangle to Run, which gathers the request from settings and shared page state, has
 * PlanTransition turn it into a plan, and fills the scratch surfaces. ImageTransB takes the
 * arriving frame, while ImageTransC takes a copy of the leaving frame or the back of the page, as
 * the plan asks. The new view must already be in place, since its position, its picture and the
 * current page numbers are read here.
 */
#include "viewer/modTransitions.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "platform/gdi/Stretch.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Units.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"
#include "viewer/PageWindow.h"
#include "viewer/TransitionEffects.h"
#include "viewer/TransitionGeometry.h"

namespace viewer {
namespace {

constexpr int32_t kPageBackLightening = 40;

bool SlotIs(int slot, const char* value) {
  return modMainStart::AppConfig.Slot(slot) == value;
}

TwipsRect PlaceOf(const tk::PictureBox& box) {
  return {box.Left(), box.Top(), box.Width(), box.Height()};
}

// Gives a scratch surface the viewport's back colour and a size, cleared to that colour.
void PrepareSurface(tk::PictureBox& box, uint32_t backColour, double width, double height) {
  box.SetBackColor(backColour);
  box.SetLeft(0);
  box.SetTop(0);
  box.SetWidth(width);
  box.SetHeight(height);
  // Clearing comes last so that the fill covers the new size in the new colour.
  box.Cls();
}

void KeepLeavingFrame(PageWindow& main, tk::PictureBox& copy) {
  tk::PictureBox& frame = main.TransitionSurface();
  PrepareSurface(copy, main.Viewport().BackColor(), frame.Width(), frame.Height());
  const tk::Bitmap32& leaving = frame.Image();
  tk::Bitmap32& kept = copy.Image();
  // Both rectangles have the leaving frame's size, so the copy is one to one. With either bitmap
  // empty the surface just keeps the back colour.
  if (!leaving.Empty() && !kept.Empty())
    gdi::StretchBltRetrying(kept, 0, 0, leaving.Width(), leaving.Height(), leaving, 0, 0, leaving.Width(),
                            leaving.Height(), gdi::HALFTONE);
}

// The arriving view as the viewport will show it: the visible part of ImageVisible at its place.
void BuildArrivingFrame(PageWindow& main, tk::PictureBox& arriving) {
  tk::PictureBox& viewport = main.Viewport();
  tk::PictureBox& page = main.PagePicture();
  PrepareSurface(arriving, viewport.BackColor(), viewport.Width(), viewport.Height());
  const SurfaceSpan x = VisibleSpanOf(page.Left(), page.Width(), viewport.Width(), tk::TwipsPerPixelX());
  const SurfaceSpan y = VisibleSpanOf(page.Top(), page.Height(), viewport.Height(), tk::TwipsPerPixelY());
  const tk::Bitmap32& composed = page.Image();
  tk::Bitmap32& frame = arriving.Image();
  // Source and target share one length, so nothing is scaled. A page wholly outside the viewport,
  // or an empty bitmap, leaves a frame of plain back colour.
  if (x.length > 0 && y.length > 0 && !composed.Empty() && !frame.Empty())
    gdi::StretchBltRetrying(frame, x.target, y.target, x.length, y.length, composed, x.source, y.source, x.length,
                            y.length, gdi::HALFTONE);
}

// The back of the unrolling page: the arriving frame flipped along the movement and lightened,
// its background (the top left pixel's colour) left as it is. Black without the filter library.
void BuildPageBack(PageWindow& main, tk::PictureBox& arriving, tk::PictureBox& back, bool vertical) {
  PrepareSurface(back, main.Viewport().BackColor(), arriving.Width(), arriving.Height());
  const tk::Bitmap32& front = arriving.Image();
  if (front.Empty()) return;
  tk::Bitmap32 flipped;
  // When the allocation fails, the back stays as PrepareSurface left it, in the viewport's colour,
  // and the effect goes on with that.
  if (!flipped.Allocate(front.Width(), front.Height(), 0)) return;
  const auto* source = reinterpret_cast<const int32_t*>(front.Data());
  // Reading source[0] relies on the check for an empty front above. A vertical movement turns the
  // page upside down, a horizontal one mirrors it left to right.
  platform::Tintrel().FlipMoreBrightness(source[0], vertical ? TINTREL_FLIP_UPSIDE_DOWN : TINTREL_FLIP_MIRROR,
                                         kPageBackLightening, front.Width(), front.Height(), source,
                                         reinterpret_cast<int32_t*>(flipped.Data()));
  back.SetPicture(tk::MakePicture(flipped));
  back.Refresh();
}

TransitionRequest RequestFor(const ViewSettings& settings, bool wasPair, bool forward, int16_t direction, int16_t speed,
                             uint8_t code) {
  TransitionRequest r;
  r.code = code;
  // Only the random code draws a number, so other effects leave the generator's sequence untouched
  // and a seeded run stays repeatable.
  if (code == kRandomTransitionCode) r.randomDraw = DrawTransition(TransitionGenerator());
  r.wasPair = wasPair;
  // This describes the new view, as -1 means there is no second page; wasPair describes the old
  // view and has to come from the caller.
  r.isPair = modMainStart::CurrentPage[1] != -1;
  r.forward = forward;
  r.direction = direction;
  r.speed = speed;
  // Here and for double page mode, whatever text differs from "0" counts as on, whereas the
  // right-to-left slot below must be exactly "1".
  r.backgroundFollowsPage = !SlotIs(cfg::kAutoBackColourSlot, "0");
  r.doublePageMode = !SlotIs(cfg::kDoublePageSlot, "0");
  r.rightToLeft = settings.rightToLeft || SlotIs(cfg::kRightToLeftSlot, "1");
  r.previewing = modMainStart::TransitionPreviewing;
  return r;
}

void Run(PageWindow& main, const ViewSettings& settings, frmResources& resources, bool wasPair,
         const TwipsRect& leaving, bool forward, int16_t direction, int16_t speed, uint8_t code) {
  const TransitionRequest request = RequestFor(settings, wasPair, forward, direction, speed, code);
  const TransitionScreen screen{main.TransitionSurface().Width(),
                                main.TransitionSurface().Height(),
                                ui::ScreenWidthTwips(),
                                static_cast<double>(ui::ScreenHeightTwips()),
                                tk::TwipsPerPixelX(),
                                tk::TwipsPerPixelY()};
  // The page picture already has its new place by now, which is why the old rectangle is passed in
  // rather than read from the control.
  const TransitionPlan plan = PlanTransition(request, leaving, PlaceOf(main.PagePicture()), screen);
  if (plan.keepsLeavingFrame) KeepLeavingFrame(main, resources.ImageTransC);
  BuildArrivingFrame(main, resources.ImageTransB);
  // The back is flipped out of ImageTransB, so the arriving frame has to be complete first. It
  // goes into the same ImageTransC that KeepLeavingFrame fills.
  if (plan.needsPageBack) BuildPageBack(main, resources.ImageTransB, resources.ImageTransC, plan.vertical);
  // The pointer stays as it was over the page while the effect covers it.
  main.TransitionSurface().SetMousePointer(main.PagePicture().MousePointer());
  main.TransitionSurface().SetMouseIcon(main.PagePicture().MouseIcon());
  PlayTransitionEffect(CurrentTransitionEffects(), plan);
}

}  // namespace

// Callers share one engine by reference, so a seed set once governs the later draws; drawing from
// a copy would repeat the same number.
std::mt19937& TransitionGenerator() {
  static std::mt19937 generator(
      static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
  return generator;
}

void RunTransition(bool wasPair, int32_t oldTop, int32_t oldLeft, int32_t oldHeight, int32_t oldWidth, bool forward,
                   int16_t direction, int16_t speed, uint8_t code, const ViewSettings& settings) {
  PageWindow* main = AttachedPageWindow();
  if (main == nullptr) return;
  // The parameters come as top, left, height, width, but TwipsRect takes left, top, width, height.
  const TwipsRect leaving{static_cast<double>(oldLeft), static_cast<double>(oldTop), static_cast<double>(oldWidth),
                          static_cast<double>(oldHeight)};
  try {
    // The resource form is fetched inside the try, so a failure to get it ends the effect in the
    // same way as a failure while drawing.
    Run(*main, settings, tk::FormOf<frmResources>(), wasPair, leaving, forward, direction, speed, code);
  } catch (...) {
    // The effect ends; the caller shows the new view as usual.
  }
}

}  // namespace viewer
