// The layout on the main window's controls; the arithmetic is ZoomGeometry's and ScrollGeometry's.
#include "viewer/modViewMode.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Units.h"
#include "ui/frmResources.h"
#include "viewer/PageWindow.h"
#include "viewer/ViewModeScroll.h"
#include "viewer/ZoomGeometry.h"
#include "viewer/modComposePages.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

// Text that is no number, or an infinite or NaN value, gives the fallback; zero and negative
// numbers pass through unchanged.
double Number(int slot, double fallback) {
  const std::optional<double> value = modMainStart::NumberOf(modMainStart::Setting(slot));
  return value && std::isfinite(*value) ? *value : fallback;
}

// A second page alone is not enough: with double page off in the settings, the view is laid out as
// a single page.
bool ShowsPair(const ViewSettings& settings) {
  return modMainStart::CurrentPage[1] != -1 && settings.doublePage;
}

// Measures the shown pictures for ArrangePages. A null picture leaves its width and height at the
// defaults of ShownPages, so this also works before anything is shown.
ContentBox ContentOf(const ViewSettings& settings) {
  ShownPages pages;
  if (tk::PictureBox* first = ShownPictures[0]) {
    pages.width0 = first->Width();
    pages.height0 = first->Height();
  }
  if (tk::PictureBox* second = ShownPictures[1]) {
    pages.width1 = second->Width();
    pages.height1 = second->Height();
  }
  pages.pair = ShowsPair(settings);
  pages.stackedItem = settings.stackedPairs;
  // Only quarter turns swap width and height; a half turn keeps the page's proportions and needs
  // no flag. The first page's turn stands for both.
  const PageRotation turn = CurrentPageRotation[0];
  pages.quarterTurn = turn == PageRotation::QuarterClockwise || turn == PageRotation::QuarterAnticlockwise;
  pages.gap = settings.pairGap;
  pages.sameSize = cfg::Flag(cfg::kSameHeightSlot);
  return ArrangePages(pages);
}

// Collects all the inputs of LayOutView into one value and changes nothing itself. It has to run
// before Apply, which overwrites the zooms and picture size recorded here under before.
LayoutRequest RequestOf(PageWindow& main, const ViewSettings& settings, int32_t command, const ContentBox& box) {
  LayoutRequest r;
  r.command = command;
  r.box = box;
  const WindowRoom room = main.Room();
  r.area = AvailableAreaOf(room);
  // The limit applies when this entry is 0. It is stored as a percentage and becomes a factor, so
  // 200 gives 2.0, while the line jump size below stays a percentage.
  r.settings.enlargeLimited = cfg::Is(cfg::kEnlargeSlot, 0);
  r.settings.enlargeLimit = Number(cfg::kEnlargeLimitSlot, 200) / 100;
  r.settings.lineJumpPercent = Number(cfg::kLineJumpSizeSlot, 150);
  r.settings.keepAspect = settings.keepAspect;
  r.settings.fullScreen = room.fullScreen;
  // Before the main window's load has measured them, the toolkit's own largest extent.
  r.limits.maxControlWidth = MaxControlWidth > 0 ? MaxControlWidth : tk::kMaxExtentTwips;
  r.limits.maxControlHeight = MaxControlHeight > 0 ? MaxControlHeight : tk::kMaxExtentTwips;
  r.limits.twipsPerPixelX = tk::TwipsPerPixelX();
  r.limits.twipsPerPixelY = tk::TwipsPerPixelY();
  // Filled by position: page, height, width, line jump. Reordering the fields of checked would
  // silently mix up the fits.
  r.checked = {settings.fits.page, settings.fits.height, settings.fits.width, settings.fits.lineJump};
  r.before.zoom = ZoomFactor;
  r.before.fitWidthZoom = FitWidthZoom;
  r.before.fitBothZoom = FitBothZoom;
  r.before.pictureWidth = main.PagePicture().Width();
  r.before.pictureHeight = main.PagePicture().Height();
  return r;
}

// The window follows the command with its check marks, lit buttons and zoom commands.
void Apply(PageWindow& main, const LayoutOutcome& out) {
  main.PagePicture().SetWidth(out.view.pictureWidth);
  main.PagePicture().SetHeight(out.view.pictureHeight);
  ZoomFactor = out.view.zoom;
  FitWidthZoom = out.view.fitWidthZoom;
  FitBothZoom = out.view.fitBothZoom;
  ViewFlags = out.viewFlags;
  // Sent last, so that a window reading the shared zooms and flags while handling the notice finds
  // the new values.
  main.Notice({.stage = PagesNotice::Stage::LaidOut, .layout = out});
}

// A custom pointer alone does not mean hidden, as a page may carry another custom icon; the icon
// must also be that of ImageCursorNull.
bool ShowsHiddenCursor(const tk::Control& page, const frmResources& resources) {
  return page.MousePointer() == tk::vbCustom && page.MouseIcon() == resources.ImageCursorNull.MouseIcon();
}

struct Pointers {
  int window = tk::vbDefault, page = tk::vbDefault;
};

// The hourglass while the layout runs; a page that hides the cursor keeps it hidden.
Pointers ShowBusy(PageWindow& main, frmResources& resources) {
  // Saved before anything is changed, because RestorePointers puts back exactly these two values.
  const Pointers saved{main.MainForm().MousePointer(), main.PagePicture().MousePointer()};
  main.MainForm().SetMousePointer(tk::vbHourglass);
  // Stopped so that it cannot change the pointer during the layout; RestorePointers starts it
  // again, whatever state it was in before.
  resources.TimerCursorNull.SetEnabled(false);
  if (!ShowsHiddenCursor(main.PagePicture(), resources)) {
    main.PagePicture().SetMousePointer(tk::vbHourglass);
    resources.SyncroPointers(main.PagePicture(), main.Viewport());
  }
  return saved;
}

// The placeholder takes the picture's place, colour and pointer while the picture is rebuilt.
void CoverPicture(PageWindow& main, frmResources& resources) {
  tk::PictureBox& page = main.PagePicture();
  tk::PictureBox& placeholder = resources.ImageMousePointerAux;
  placeholder.SetLeft(page.Left());
  placeholder.SetTop(page.Top());
  placeholder.SetWidth(page.Width());
  placeholder.SetHeight(page.Height());
  placeholder.SetBackColor(main.MainForm().BackColor());
  // Shown before the page is hidden, so the page's place is not left uncovered in between.
  placeholder.SetVisible(true);
  // ShowBusy has already run, so this copies the hourglass, or the hidden cursor where the page
  // keeps it.
  placeholder.SetMousePointer(page.MousePointer());
  placeholder.SetMouseIcon(page.MouseIcon());
  page.SetVisible(false);
  page.SetPicture(nullptr);
}

void RestorePointers(PageWindow& main, frmResources& resources, const Pointers& pointers) {
  main.MainForm().SetMousePointer(pointers.window);
  main.PagePicture().SetMousePointer(pointers.page);
  resources.SyncroPointers(main.PagePicture(), main.Viewport());
  resources.TimerCursorNull.SetEnabled(true);
}

// Composes at ZoomFactor as it stands, so within a layout it must follow Apply, which stores the
// new zoom.
void Recompose(PageWindow& main, const ViewSettings& settings) {
  SetAutoBackColour(main, settings);
  ComposeVisibleImage(main.PagePicture(), ZoomFactor[0], ZoomFactor[1], settings);
}

void LayOut(PageWindow& main, const ViewSettings& settings, int32_t command) {
  const ContentBox box = ContentOf(settings);
  // Updated ahead of the ZoomBusy test, so a call made during a layout still refreshes the page
  // scales before it returns.
  PageScaleFactors = box.pageScale;
  if (ZoomBusy) return;
  // Not cleared on any path through here, the minimized one included; that is left to the caller.
  ZoomBusy = true;
  ViewFlags = {false, false};
  // A minimized window gets no layout: the flags are already reset, but the picture is neither
  // covered nor hidden and the zooms stay as they were.
  if (main.MainForm().WindowState() == tk::vbMinimized) return;
  frmResources& resources = tk::FormOf<frmResources>();
  Pointers pointers = ShowBusy(main, resources);
  CoverPicture(main, resources);
  try {
    Apply(main, LayOutView(RequestOf(main, settings, command, box)));
    // A relayout leaves the scroll bars alone; other commands set them up after Apply has stored
    // the new size and before the pages are composed.
    if (command != kRelayout) SetUpScrollBarsAfterViewChange(main, settings, pointers.page);
    Recompose(main, settings);
    main.Notice({.stage = PagesNotice::Stage::Composed});
  } catch (...) {
    // A failed step must not leave the hourglass up and the cursor hider off; the caller still
    // shows whatever picture the layout left.
  }
  RestorePointers(main, resources, pointers);
}

}  // namespace

// Without an attached window LayOut is not reached, so ZoomBusy is not raised either.
void ApplyViewMode(int32_t command) {
  if (PageWindow* main = AttachedPageWindow()) ApplyViewMode(*main, main->Settings(), command);
}

void ApplyViewMode(PageWindow& main, const ViewSettings& settings, int32_t command) {
  // Catches what lies outside LayOut's own try, such as measuring the pages, fetching the resource
  // form or covering the picture.
  try {
    LayOut(main, settings, command);
  } catch (...) {
    // The caller clears ZoomBusy and shows the picture as after any layout.
  }
}

// Skips the busy pointer, the placeholder and ZoomBusy, and lets exceptions through to the caller.
void RecomposeVisibleImage() {
  if (PageWindow* main = AttachedPageWindow()) Recompose(*main, main->Settings());
}

// The page scales are those of the last LayOut call, so after a change of ShownPictures a layout
// must come first, or the new pages get the old ratios.
void ComposeVisibleImage(tk::PictureBox& target, double zx, double zy, const ViewSettings& settings) {
  ResizeAndComposePages(ShowsPair(settings), ShownPictures, target, zx, zy, PageScaleFactors[0], PageScaleFactors[1],
                        false, settings);
}

void ComposeVisibleRegion(tk::PictureBox& target, double zx, double zy, const ComposeRegion& region,
                          const ViewSettings& settings) {
  ComposePagesRegion(ShowsPair(settings), ShownPictures, target, zx, zy, PageScaleFactors[0], PageScaleFactors[1],
                     region, settings);
}

}  // namespace viewer
