// Presses, double clicks and releases on the page and the magnifier: each button's action for a
// single and a double click, told apart by waiting for the double click.
#include <algorithm>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/input/MouseRules.h"
#include "platform/Clock.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/Screen.h"
#include "ui/frmResources.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modViewerState.h"

namespace {

int16_t ActionFor(const std::array<int16_t, 12>& table, int button, int side) {
  if (button < 1 || button > 6) return mainwindow::kActionNothing;
  return table[static_cast<size_t>(mainwindow::ActionIndex(button, side))];
}

}  // namespace

int16_t frmMain::ClickAction(int button, int side) const {
  return ActionFor(modMainStart::MouseClickActions, button, side);
}

int16_t frmMain::DoubleClickAction(int button, int side) const {
  return ActionFor(modMainStart::MouseDblClickActions, button, side);
}

bool frmMain::PressShowsMagnifier(int button, int side) const {
  return ClickAction(button, side) == mainwindow::kActionMagnifierWhileHeld ||
         (button == tk::vbLeftButton && cfg::Flag(cfg::kMagnifierOnClickSlot) && mnuLupaActivate.Checked());
}

mainwindow::TwipPoint frmMain::PictureToWindow(double X, double Y) {
  return {pctImageVisible.Left() + ImageVisible.Left() + X * tk::Screen::TwipsPerPixelX(),
          pctImageVisible.Top() + ImageVisible.Top() + Y * tk::Screen::TwipsPerPixelY()};
}

mainwindow::TwipPoint frmMain::LupaPictureToWindow(double X, double Y) {
  return {pctLupa.Left() + ImageLupa.Left() + X * tk::Screen::TwipsPerPixelX(),
          pctLupa.Top() + ImageLupa.Top() + Y * tk::Screen::TwipsPerPixelY()};
}

int frmMain::BeginPress(int Button, double windowX) {
  const int side = mainwindow::SideOfPress(cfg::Flag(cfg::kSeparateHalvesSlot), windowX - pctImageVisible.Left(),
                                           pctImageVisible.Width());
  PressButton = static_cast<int16_t>(Button);
  PressSide = static_cast<int16_t>(side);
  if (Button >= 1 && Button <= 6) ClickDecided[static_cast<size_t>(Button)] = false;
  CentredByDoubleClick = false;
  return side;
}

// The press waits until its double click comes, another button is pressed or the time is up;
// the program clock never runs backwards, so a press near midnight waits its normal time.
void frmMain::WaitForDoubleClick(int Button, int side) {
  if (Button < 1 || Button > 6) return;
  platform::Clock& clock = platform::CurrentClock();
  const bool plain = DoubleClickAction(Button, side) == mainwindow::kActionNothing ||
                     (PressShowsMagnifier(Button, side) && !m_bModoZoom);
  const int64_t deadline = clock.Milliseconds() + mainwindow::ClickWaitMs(tk::input::DoubleClickMs(), plain);
  const auto waiting = [&] {
    return clock.Milliseconds() < deadline && PressButton == Button && !ClickDecided[static_cast<size_t>(Button)];
  };
  while (waiting()) {
    core::RunSkipping([] { tk::DoEvents(); });
    if (waiting()) clock.Sleep(std::min<int64_t>(5, deadline - clock.Milliseconds()));
  }
}

// A press decided as a single click: the magnifier while held, or the button's action.
void frmMain::DecideSingleClick(PressSurface surface, int Button, int side, double X, double Y,
                                mainwindow::TwipPoint at) {
  ClickDecided[static_cast<size_t>(Button)] = true;
  if (PressShowsMagnifier(Button, side) && !m_bModoZoom) {
    if (modMainStart::OpenMode != modMainStart::OpenModes::Nothing) {
      ActivarLupa(false);
      MoverLupa(at.x, at.y);
    }
    return;
  }
  RunMouseAction(ClickAction(Button, side), surface, false, X, Y, at);
}

// What an action asks of the pages, for when it must wait for the show under way; a toggle is
// named by the menu item it switches. Any other action only waits its turn, and but for the comic
// manager is a command, done on the page the asks before it reached, however it was asked.
frmMain::InputAsk frmMain::MouseActionAsk(int16_t code) {
  using viewer::AskKind;
  struct Row {
    int16_t code;
    AskKind kind;
    tk::Menu frmMain::*item;
  };
  static const Row kRows[] = {
      {mainwindow::kActionNext, AskKind::Turn, nullptr},
      {mainwindow::kActionPrevious, AskKind::Turn, nullptr},
      {mainwindow::kActionNextComic, AskKind::Step, nullptr},
      {mainwindow::kActionPreviousComic, AskKind::Step, nullptr},
      {mainwindow::kActionFullScreen, AskKind::Toggle, &frmMain::MenuFullScreen},
      {mainwindow::kActionMagnifierMode, AskKind::Toggle, &frmMain::mnuLupaActivate},
  };
  const auto row = std::find_if(std::begin(kRows), std::end(kRows), [code](const Row& r) { return r.code == code; });
  // The comic manager acts on no page: it holds none (as its key).
  if (row == std::end(kRows))
    return {.command = code != mainwindow::kActionNothing && code != mainwindow::kActionComicManager};
  return {.kind = row->kind, .same = row->item != nullptr ? reinterpret_cast<uintptr_t>(&(this->*row->item)) : 0};
}

// What a press on the page or the magnifier asks: its single click's action, found as the press
// will find it; a pop-up menu opens at once.
frmMain::InputAsk frmMain::PagePressAsk(const tk::Control& target, int Button, double X, double Y) {
  double windowX = 0;
  if (&target == &ImageVisible)
    windowX = PictureToWindow(X, Y).x;
  else if (&target == &pctImageVisible)
    windowX = pctImageVisible.Left() + X;
  else if (&target == &ImageTrans)
    windowX = pctImageVisible.Left() + X * tk::Screen::TwipsPerPixelX();
  else if (&target == &pctLupa)
    windowX = pctLupa.Left() + X;
  else
    windowX = LupaPictureToWindow(X, Y).x;
  const int side = mainwindow::SideOfPress(cfg::Flag(cfg::kSeparateHalvesSlot), windowX - pctImageVisible.Left(),
                                           pctImageVisible.Width());
  const int16_t code = ClickAction(Button, side);
  if (code == mainwindow::kActionPopup) return {.opensMenu = true};
  return MouseActionAsk(code);
}

void frmMain::RunMouseAction(int16_t code, PressSurface surface, bool isDouble, double X, double Y,
                             mainwindow::TwipPoint at) {
  // A press that opened its menu at once during a show, and was double clicked: its action waits
  // for the show like any input.
  if (code != mainwindow::kActionPopup && viewer::InputWaits(true)) {
    const InputAsk ask = MouseActionAsk(code);
    const auto run = [this, code, surface, isDouble, X, Y, at] {
      RunMouseActionNow(code, surface, isDouble, X, Y, at);
    };
    viewer::KeepAsk(ask.kind, run, {.same = ask.same, .command = ask.command});
    return;
  }
  RunMouseActionNow(code, surface, isDouble, X, Y, at);
}

// The commands behind the action codes. Zoom, centring and the magnifier mode also need the
// point; codes 5, 12, 13 and 14 run without looking at their menu items.
void frmMain::RunMouseActionNow(int16_t code, PressSurface surface, bool isDouble, double X, double Y,
                                mainwindow::TwipPoint at) {
  using Click = void (frmMain::*)();
  struct Row {
    int16_t code;
    Click run;
    tk::Menu frmMain::*enabledBy;
    bool needsOpen;
  };
  static const Row kRows[] = {
      {mainwindow::kActionNext, &frmMain::MenuSiguiente_Click, &frmMain::MenuSiguiente, false},
      {mainwindow::kActionPrevious, &frmMain::PreviousPageByReader, nullptr, false},
      {mainwindow::kActionLineJump, &frmMain::SaltoDeLinea, nullptr, true},
      {mainwindow::kActionPopup, &frmMain::MostrarMenuPopup, nullptr, false},
      {mainwindow::kActionZoomIn, &frmMain::MenuAumentar_Click, &frmMain::MenuAumentar, false},
      {mainwindow::kActionZoomOut, &frmMain::MenuReducir_Click, &frmMain::MenuReducir, false},
      {mainwindow::kActionDoublePagePairs, &frmMain::menuDoublePageChangePairs_Click,
       &frmMain::menuDoublePageChangePairs, false},
      {mainwindow::kActionMagnifierMode, &frmMain::cmdModoZoom_Click, &frmMain::mnuLupaActivate, false},
      {mainwindow::kActionNextComic, &frmMain::mnuNextCBFile_Click, nullptr, false},
      {mainwindow::kActionPreviousComic, &frmMain::mnuPrevCBFile_Click, nullptr, false},
      {mainwindow::kActionFullScreen, &frmMain::menuFullScreen_Click, nullptr, false},
      {mainwindow::kActionRotateClockwise, &frmMain::menuGirarHorario_Click, &frmMain::menuGirarHorario, false},
      {mainwindow::kActionRotateCounterClockwise, &frmMain::menuGirarAntihorario_Click, &frmMain::menuGirarAntihorario,
       false},
      {mainwindow::kActionComicManager, &frmMain::menuSearch_Click, &frmMain::menuSearch, false},
      {mainwindow::kActionDoublePage, &frmMain::menuDoublePage_Click, &frmMain::menuDoublePage, false},
      {mainwindow::kActionReverseLineJump, &frmMain::SaltoDeLineaInverso, nullptr, true},
  };
  if (code == mainwindow::kActionCentre) {
    if (surface != PressSurface::Picture) return;
    if (isDouble) CentredByDoubleClick = true;
    CentreOn(X * tk::Screen::TwipsPerPixelX(), Y * tk::Screen::TwipsPerPixelY());
    return;
  }
  const auto row = std::find_if(std::begin(kRows), std::end(kRows), [code](const Row& r) { return r.code == code; });
  if (row == std::end(kRows)) return;
  if (row->enabledBy != nullptr && !(this->*row->enabledBy).Enabled()) return;
  if (row->needsOpen && modMainStart::OpenMode == modMainStart::OpenModes::Nothing) return;
  const bool zoom = code == mainwindow::kActionZoomIn || code == mainwindow::kActionZoomOut;
  if (zoom && surface == PressSurface::Picture) {
    ZoomEnPunto(code == mainwindow::kActionZoomIn ? 2 : 0, X, Y);
    return;
  }
  (this->*row->run)();
  if (code == mainwindow::kActionMagnifierMode && surface != PressSurface::Magnifier) MoverLupa(at.x, at.y);
}

// The view centred on a point of the picture (twips), each bar within its range.
void frmMain::CentreOn(double xTwips, double yTwips) {
  if (viewer::ScrollScale[0] > 0) {
    VScroll1.SetValue(
        mainwindow::CentredValue(yTwips, pctImageVisible.Height(), viewer::ScrollScale[0], VScroll1.Max()));
    VScroll1_Scroll();
  }
  if (viewer::ScrollScale[1] > 0) {
    HScroll1.SetValue(
        mainwindow::CentredValue(xTwips, pctImageVisible.Width(), viewer::ScrollScale[1], HScroll1.Max()));
    HScroll1_Scroll();
  }
}

// A drag press: the grabbed point, and the grabbing hand when the page can move.
void frmMain::PrepareDrag(double xTwips, double yTwips) {
  b_imagevisible_mousedown = true;
  bMoved = bMovedX = bPassed = false;
  XInit = static_cast<int32_t>(std::lround(xTwips));
  Yinit = static_cast<int32_t>(std::lround(yTwips));
  if (viewer::ScrollScale[0] <= 0 && viewer::ScrollScale[1] <= 0) return;
  frmResources& resources = tk::FormOf<frmResources>();
  ImageVisible.SetMouseIcon(resources.ImageHandCursor3.MouseIcon());
  ImageVisible.SetMousePointer(tk::vbCustom);
  resources.SyncroPointers(ImageVisible, pctImageVisible);
}

void frmMain::ImageVisible_MouseDown(int Button, int /*Shift*/, double X, double Y) {
  if (Button == tk::vbLeftButton && ToolbarSliding) return;
  const mainwindow::TwipPoint at = PictureToWindow(X, Y);
  // Each press keeps its own side, also when another press comes during its wait.
  const int side = BeginPress(Button, at.x);
  if (ClickAction(Button, side) == mainwindow::kActionDrag)
    PrepareDrag(X * tk::Screen::TwipsPerPixelX(), Y * tk::Screen::TwipsPerPixelY());
  WaitForDoubleClick(Button, side);
  if (Button < 1 || Button > 6) return;
  if (ClickDecided[static_cast<size_t>(Button)]) {
    // The double click left the actions that need this press's point to it.
    const int16_t code = DoubleClickAction(Button, side);
    if (code == mainwindow::kActionCentre || code == mainwindow::kActionZoomIn || code == mainwindow::kActionZoomOut)
      RunMouseAction(code, PressSurface::Picture, true, X, Y, at);
  } else {
    DecideSingleClick(PressSurface::Picture, Button, side, X, Y, at);
  }
  PressX = X;
  PressY = Y;
}

void frmMain::pctImageVisible_MouseDown(int Button, int /*Shift*/, double X, double Y) {
  if (Button == tk::vbLeftButton && ToolbarSliding) return;
  const mainwindow::TwipPoint at{pctImageVisible.Left() + X, pctImageVisible.Top() + Y};
  PressOnTwin(PressSurface::Viewport, Button, X, Y, at);
  PressX = X;
  PressY = Y;
}

void frmMain::pctLupa_MouseDown(int Button, int /*Shift*/, double X, double Y) {
  PressOnTwin(PressSurface::Magnifier, Button, X, Y, {pctLupa.Left() + X, pctLupa.Top() + Y});
}

void frmMain::ImageLupa_MouseDown(int Button, int /*Shift*/, double X, double Y) {
  PressOnTwin(PressSurface::Magnifier, Button, X, Y, LupaPictureToWindow(X, Y));
}

void frmMain::PressOnTwin(PressSurface surface, int Button, double X, double Y, mainwindow::TwipPoint at) {
  const int side = BeginPress(Button, at.x);
  WaitForDoubleClick(Button, side);
  if (Button < 1 || Button > 6 || ClickDecided[static_cast<size_t>(Button)]) return;
  DecideSingleClick(surface, Button, side, X, Y, at);
}

void frmMain::DoubleClickOn(PressSurface surface) {
  const int button = PressButton;
  if (button < 1 || button > 6 || ClickDecided[static_cast<size_t>(button)]) return;
  ClickDecided[static_cast<size_t>(button)] = true;
  const int16_t code = DoubleClickAction(button, PressSide);
  switch (code) {
    case mainwindow::kActionDrag:
    case mainwindow::kActionNothing:
    case mainwindow::kActionCentre:
    case mainwindow::kActionMagnifierWhileHeld:
      return;
    case mainwindow::kActionZoomIn:
    case mainwindow::kActionZoomOut:
      if (surface == PressSurface::Picture) return;  // the waiting press zooms at its point
      break;
    default:
      break;
  }
  mainwindow::TwipPoint at{};
  if (surface == PressSurface::Picture) at = PictureToWindow(PressX, PressY);
  if (surface == PressSurface::Viewport) at = {pctImageVisible.Left() + PressX, pctImageVisible.Top() + PressY};
  RunMouseAction(code, surface, true, PressX, PressY, at);
}

void frmMain::ImageVisible_DblClick() {
  DoubleClickOn(PressSurface::Picture);
}
void frmMain::pctImageVisible_DblClick() {
  DoubleClickOn(PressSurface::Viewport);
}
void frmMain::pctLupa_DblClick() {
  DoubleClickOn(PressSurface::Magnifier);
}
void frmMain::ImageLupa_DblClick() {
  DoubleClickOn(PressSurface::Magnifier);
}

// A magnifier shown for a held button hides at its release; true when it did.
bool frmMain::ReleaseHidesMagnifier(int Button) {
  if (!m_bModoZoom || !PressShowsMagnifier(Button, PressSide)) return false;
  DesactivarLupa();
  return true;
}

void frmMain::ImageVisible_MouseUp(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
  frmResources& resources = tk::FormOf<frmResources>();
  if (!ReleaseHidesMagnifier(Button) && ImageVisible.MousePointer() == tk::vbCustom &&
      ImageVisible.MouseIcon() == resources.ImageHandCursor3.MouseIcon()) {
    if (ClickAction(tk::vbLeftButton, PressSide) == mainwindow::kActionDrag) {
      ImageVisible.SetMouseIcon(resources.ImageHandCursor2.MouseIcon());
      ImageVisible.SetMousePointer(tk::vbCustom);
    } else {
      ImageVisible.SetMousePointer(tk::vbDefault);
    }
    resources.SyncroPointers(ImageVisible, pctImageVisible);
  }
  CentredByDoubleClick = false;
  b_imagevisible_mousedown = false;
}

void frmMain::pctImageVisible_MouseUp(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
  ReleaseHidesMagnifier(Button);
}
void frmMain::pctLupa_MouseUp(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
  ReleaseHidesMagnifier(Button);
}
void frmMain::ImageLupa_MouseUp(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
  ReleaseHidesMagnifier(Button);
}
