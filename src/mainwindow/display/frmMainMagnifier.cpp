// The magnifier: its mode switch and options, the magnified picture prepared at each layout, and
// the window that follows the pointer over the page. Up to the composer's cap the picture is
// composed whole and a placement only moves it; beyond, the window's part is composed at each
// placement, so a page shown at the largest size never needs a picture several times its size.
#include <array>
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/display/MagnifierRules.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Units.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"
#include "viewer/ComposeGeometry.h"
#include "viewer/modViewMode.h"
#include "viewer/modViewerState.h"

namespace {

// ResetLupa writes this into both coordinates of the last point, so what MoverLupa passes to
// MagnifierMoves after a reset is a marker, not the pointer's earlier place.
constexpr double kForgottenPoint = -1000;

}  // namespace

void frmMain::WireMagnifierMenu() {
  const std::pair<tk::Menu*, void (*)(frmMain&)> handlers[] = {
      {&mnuLupaActivate, [](frmMain& f) { f.mnuLupaActivate_Click(); }},
      {&mnuLupaZoomOnClick, [](frmMain& f) { f.mnuLupaZoomOnClick_Click(); }},
      {&menuLupaZoom1, [](frmMain& f) { f.menuLupaZoom1_Click(); }},
      {&menuLupaZoom2, [](frmMain& f) { f.menuLupaZoom2_Click(); }},
      {&menuLupaZoom3, [](frmMain& f) { f.menuLupaZoom3_Click(); }},
      {&menuLupaSize1, [](frmMain& f) { f.menuLupaSize1_Click(); }},
      {&menuLupaSize2, [](frmMain& f) { f.menuLupaSize2_Click(); }},
      {&menuLupaSize3, [](frmMain& f) { f.menuLupaSize3_Click(); }},
  };
  // The table is local to this method, so each handler keeps its own copy of the function pointer.
  for (const auto& [item, run] : handlers) item->Click = [this, run = run] { run(*this); };
}

// With the on-click option the mode waits for a press instead of following at once.
void frmMain::cmdModoZoom_Click() {
  // The menu's tick holds the mode's state. It flips first, and the rest acts on the new value.
  mnuLupaActivate.SetChecked(!mnuLupaActivate.Checked());
  if (mnuLupaActivate.Checked()) {
    if (cfg::Is(cfg::kMagnifierOnClickSlot, 0)) ActivarLupa(true);
    LightButton(cmdModoZoom, true);
    mnuLupaActivate.SetChecked(true);
  } else {
    DesactivarLupa();
    LightButton(cmdModoZoom, false);
  }
  FocusCmdHaveFocus();
}

// The button's handler flips the tick itself, so this one must not touch it, or the two flips
// would cancel out.
void frmMain::mnuLupaActivate_Click() {
  cmdModoZoom_Click();
}

// The flag is set before RecargarLupa, which reads it to choose between preparing the picture and
// emptying it. The window stays hidden until the next MoverLupa places it.
void frmMain::ActivarLupa(bool force) {
  m_bModoZoom = true;
  RecargarLupa(force);
}

// Only the window goes. The picture and LupaLoaded stay, so an unforced RecargarLupa can use them
// again.
void frmMain::DesactivarLupa() {
  m_bModoZoom = false;
  pctLupa.SetVisible(false);
}

// With no button held, a magnifier that lasts only for a press ends here. One whose mode is ticked
// without the on-click option goes on following the pointer.
void frmMain::LetGoLupaWithoutButton(int Button) {
  if (Button == 0 && m_bModoZoom && (cfg::Flag(cfg::kMagnifierOnClickSlot) || !mnuLupaActivate.Checked()))
    DesactivarLupa();
}

void frmMain::ResetLupa() {
  if (pctLupa.Visible()) pctLupa.SetVisible(false);
  m_sngLupaX = m_sngLupaY = kForgottenPoint;
}

// Waiting for a press keeps the picture prepared too, so a press shows it at once.
void frmMain::RecargarLupa(bool b_force_recarga) {
  const bool inUse = (mnuLupaZoomOnClick.Checked() && mnuLupaActivate.Checked()) || m_bModoZoom;
  if (!inUse)
    EmptyLupa();
  else if (b_force_recarga || !LupaLoaded)
    PrepareLupa();
  // This runs on each branch, so the window is hidden even when a loaded picture is kept.
  ResetLupa();
}

// LupaLoaded falls together with the picture, so the next RecargarLupa that finds the magnifier in
// use prepares it again even unforced.
void frmMain::EmptyLupa() {
  if (pctLupa.Visible()) pctLupa.SetVisible(false);
  LupaLoaded = false;
  lupaByParts_ = false;
  ImageLupa.SetPicture(nullptr);
  ImageLupa.SetWidth(1);
  ImageLupa.SetHeight(1);
}

void frmMain::PrepareLupa() {
  using mainwindow::MagnifierSize;
  using mainwindow::MagnifierZoom;
  if (pctLupa.Visible()) pctLupa.SetVisible(false);
  // The ticks are tested from the third item down, and the first item is never asked: with no size
  // ticked the window is Little. The zoom below falls through to High instead.
  const MagnifierSize size = menuLupaSize3.Checked()   ? MagnifierSize::Big
                             : menuLupaSize2.Checked() ? MagnifierSize::Medium
                                                       : MagnifierSize::Little;
  const mainwindow::MagnifierWindow window =
      mainwindow::MagnifierWindowSize(size, ui::ScreenWidthTwips(), ui::ScreenHeightTwips());
  pctLupa.SetWidth(window.width);
  pctLupa.SetHeight(window.height);
  HideCursorOverLupa();
  const MagnifierZoom zoom = menuLupaZoom1.Checked()   ? MagnifierZoom::Automatic
                             : menuLupaZoom2.Checked() ? MagnifierZoom::Medium
                                                       : MagnifierZoom::High;
  const double zh = viewer::ZoomFactor[0], zv = viewer::ZoomFactor[1];
  const mainwindow::MagnifierFactors f = mainwindow::MagnifierZoomFactors(zoom, zh, zv);
  ImageLupa.SetPicture(nullptr);
  // Dividing the shown size by the page's zoom and multiplying by the magnifier's factor gives the
  // magnified size: 6000 twips shown at zoom 0.5 with a factor of 1.5 make 18000. A factor of zero
  // or less gives 0 without dividing.
  const double width = f.fx > 0 ? ImageVisible.Width() * f.fx / zh : 0;
  const double height = f.fy > 0 ? ImageVisible.Height() * f.fy / zv : 0;
  // These values outlive the call because MoverLupa and ComposeLupaPart need them at each
  // placement. With a factor of 1.5 over a zoom of 0.5, lupaRatio_ is 3.
  lupaZoomX_ = f.fx;
  lupaZoomY_ = f.fy;
  lupaRatio_ = f.fy > 0 ? f.fy / zv : 0;
  lupaWholeWidth_ = tk::TwipsToPixelsX(width);
  lupaWholeHeight_ = tk::TwipsToPixelsY(height);
  lupaByParts_ = !viewer::WithinComposeCap(lupaWholeWidth_, lupaWholeHeight_);
  // By parts, ImageLupa just fills the window and nothing is composed yet; ComposeLupaPart does
  // that once the pointer's place is known. Otherwise it takes the full magnified size and
  // MoverLupa slides it about.
  if (lupaByParts_) {
    ImageLupa.SetLeft(0);
    ImageLupa.SetTop(0);
    ImageLupa.SetWidth(pctLupa.ScaleWidth());
    ImageLupa.SetHeight(pctLupa.ScaleHeight());
  } else {
    ImageLupa.SetHeight(height);
    ImageLupa.SetWidth(width);
    viewer::ComposeVisibleImage(ImageLupa, f.fx, f.fy, Settings());
  }
  LupaLoaded = true;
}

void frmMain::HideCursorOverLupa() {
  // The custom pointer on ImageLupa marks the work as done, so later preparations skip it.
  if (ImageLupa.MousePointer() == tk::vbCustom) return;
  const tk::CursorRef& blank = tk::FormOf<frmResources>().ImageCursorNull.MouseIcon();
  for (tk::PictureBox* box : {&ImageLupa, &pctLupa}) {
    box->SetMouseIcon(blank);
    box->SetMousePointer(tk::vbCustom);
  }
}

void frmMain::MoverLupa(double X, double Y) {
  if (!m_bModoZoom || !mainwindow::MagnifierMoves(m_sngLupaX, m_sngLupaY, X, Y)) return;
  m_sngLupaX = X;
  m_sngLupaY = Y;
  mainwindow::MagnifierView view;
  view.windowWidth = pctLupa.Width();
  view.windowHeight = pctLupa.Height();
  view.pageLeft = ImageVisible.Left() + pctImageVisible.Left();
  view.pageTop = ImageVisible.Top() + pctImageVisible.Top();
  view.pageShown = ImageVisible.Visible() && ImageVisible.Height() > 0;
  // By parts, ImageLupa is as tall as the window, so its height says nothing about the
  // magnification and the stored ratio is used. Composed whole, a height of 9000 over a page of
  // 3000 gives 3; pageShown has already ruled out a height of zero.
  if (view.pageShown) view.ratio = lupaByParts_ ? lupaRatio_ : ImageLupa.Height() / ImageVisible.Height();
  const mainwindow::MagnifierPlace place = mainwindow::PlaceMagnifier(X, Y, view);
  if (!place.shown) {
    pctLupa.SetVisible(false);
    return;
  }
  // The content is put in place before the window moves and shows, so it does not appear with the
  // last placement's part.
  if (lupaByParts_) {
    ComposeLupaPart(place.pictureLeft, place.pictureTop);
  } else {
    ImageLupa.SetLeft(place.pictureLeft);
    ImageLupa.SetTop(place.pictureTop);
  }
  pctLupa.SetLeft(place.windowLeft);
  pctLupa.SetTop(place.windowTop);
  if (!pctLupa.Visible()) pctLupa.SetVisible(true);
}

// The window shows the whole picture's pixels from where its top-left would stand.
void frmMain::ComposeLupaPart(double pictureLeft, double pictureTop) {
  // The signs flip because the picture's left is negative once it starts outside the window: at 15
  // twips to the pixel, -1500 twips is -100 pixels, so the part begins at pixel 100.
  const viewer::ComposeRegion part{lupaWholeWidth_, lupaWholeHeight_, -tk::TwipsToPixelsX(pictureLeft),
                                   -tk::TwipsToPixelsY(pictureTop)};
  core::RunSkipping([&] { viewer::ComposeVisibleRegion(ImageLupa, lupaZoomX_, lupaZoomY_, part, Settings()); });
  ImageLupa.Refresh();
}

// Ticking the option ends a following magnifier at once; unticking the mode and switching it again
// restarts it under the new option.
void frmMain::mnuLupaZoomOnClick_Click() {
  mnuLupaZoomOnClick.SetChecked(!mnuLupaZoomOnClick.Checked());
  if (mnuLupaZoomOnClick.Checked() && mnuLupaActivate.Checked()) DesactivarLupa();
  // The setting is stored before the restart below, because cmdModoZoom_Click reads it to decide
  // whether to follow at once.
  cfg::SetFlag(cfg::kMagnifierOnClickSlot, mnuLupaZoomOnClick.Checked());
  if (mnuLupaActivate.Checked()) {
    // Unticked here, the item is ticked again by its own handler, which therefore takes the
    // switching-on branch.
    mnuLupaActivate.SetChecked(false);
    mnuLupaActivate_Click();
  }
}

// The picture is prepared again for the new option before the change is reported.
void frmMain::ChooseLupaOption(const std::array<tk::Menu*, 3>& items, int chosen, int slot) {
  // The ticks must be right before RecargarLupa, since PrepareLupa reads the menus and not the
  // stored setting. The slot gets the index as text, "2" for the third item.
  for (int i = 0; i < 3; ++i) items[i]->SetChecked(i == chosen);
  modMainStart::AppConfig.Slot(slot) = std::to_string(chosen);
  modMainStart::AppConfig.ConfigDirty[slot] = true;
  RecargarLupa(true);
  modMainStart::AppConfig.ConfigChanged = true;
}

// The place in the list is the value stored: 0 for Automatic, 1 for Medium, 2 for High. Reordering
// the items would change what saved settings mean.
void frmMain::menuLupaZoom1_Click() {
  ChooseLupaOption({&menuLupaZoom1, &menuLupaZoom2, &menuLupaZoom3}, 0, cfg::kMagnifierZoomSlot);
}

void frmMain::menuLupaZoom2_Click() {
  ChooseLupaOption({&menuLupaZoom1, &menuLupaZoom2, &menuLupaZoom3}, 1, cfg::kMagnifierZoomSlot);
}

void frmMain::menuLupaZoom3_Click() {
  ChooseLupaOption({&menuLupaZoom1, &menuLupaZoom2, &menuLupaZoom3}, 2, cfg::kMagnifierZoomSlot);
}

// Stored as 0 for Little, 1 for Medium and 2 for Big, in the order of the items.
void frmMain::menuLupaSize1_Click() {
  ChooseLupaOption({&menuLupaSize1, &menuLupaSize2, &menuLupaSize3}, 0, cfg::kMagnifierSizeSlot);
}

void frmMain::menuLupaSize2_Click() {
  ChooseLupaOption({&menuLupaSize1, &menuLupaSize2, &menuLupaSize3}, 1, cfg::kMagnifierSizeSlot);
}

void frmMain::menuLupaSize3_Click() {
  ChooseLupaOption({&menuLupaSize1, &menuLupaSize2, &menuLupaSize3}, 2, cfg::kMagnifierSizeSlot);
}
