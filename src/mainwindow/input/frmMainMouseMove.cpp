// The pointer moving over the window: a held drag pans the page or turns it past an edge; a free
// pointer wakes the cursor, brings out the toolbar, and in full screen the menu bar and the bars.
#include <cmath>
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/FlagRaised.h"
#include "core/modMainStart.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/input/MouseRules.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"
#include "viewer/modViewerState.h"

namespace {

// Turns pointer moves into page drags, cursor changes and the showing or hiding of window parts.
// Each surface has its own handler, which first converts its coordinates to window twips and then
// passes them to shared helpers. On the picture a held button leads to the drag path, where a page
// turn is tried before a pan; without a button the toolbar and the full-screen edges follow the
// pointer instead. The drag relies on the grab point and the once-per-drag flags that PrepareDrag
// sets at the press, so a press must come before any pan or turn.
constexpr int kTransitionSlots = 3;  // code, direction, speed

// The sliding transition a drag turn forces while none is chosen; the slots' texts come back
// however the turn ends, and their changed flags are never touched.
class ForcedTransition {
 public:
  explicit ForcedTransition(bool vertical) {
    // A chosen transition leaves forced_ false, so the destructor restores nothing. Texts are
    // saved before the first write, since that write already replaces the code tested here.
    if (!cfg::Is(cfg::kTransitionSlot, 0)) return;
    for (int i = 0; i < kTransitionSlots; ++i) saved_[i] = modMainStart::AppConfig.Slot(cfg::kTransitionSlot + i);
    forced_ = true;
    modMainStart::AppConfig.Slot(cfg::kTransitionSlot) = "4";
    modMainStart::AppConfig.Slot(cfg::kTransitionSlot + 1) = vertical ? "1" : "0";
    modMainStart::AppConfig.Slot(cfg::kTransitionSlot + 2) = "9";
  }
  ~ForcedTransition() {
    if (!forced_) return;
    for (int i = 0; i < kTransitionSlots; ++i) modMainStart::AppConfig.Slot(cfg::kTransitionSlot + i) = saved_[i];
  }
  // A copy would write the saved texts back a second time, possibly over a later change.
  ForcedTransition(const ForcedTransition&) = delete;
  ForcedTransition& operator=(const ForcedTransition&) = delete;

 private:
  std::string saved_[kTransitionSlots];
  bool forced_ = false;
};

}  // namespace

void frmMain::TurnByDrag(bool vertical, mainwindow::DragTurn turn) {
  // Must stay a named local: it lives until the click handler below has returned, and its
  // destructor restores the slots even when that handler throws.
  ForcedTransition forced(vertical);
  if (turn == mainwindow::DragTurn::Previous)
    cmdAnt_Click();
  else
    cmdSig_Click();
}

// True when the drag turned the page, which ends this move. Each axis turns once per drag.
bool frmMain::DragTurnsPage(double xTwips, double yTwips) {
  if (!b_imagevisible_mousedown) return false;
  // The delta is the pointer minus the grab point in picture twips: grabbed at 3000 and now at
  // 2400 gives -600. The flag comes in by reference, so each axis marks its own.
  const auto turnAlong = [this](bool vertical, double delta, bool& turned) {
    if (turned) return false;
    const tk::ScrollBar& bar = vertical ? static_cast<tk::ScrollBar&>(VScroll1) : HScroll1;
    // An axis with nothing to scroll counts as being at both ends at once; otherwise the bar must
    // stand at its minimum or maximum.
    const bool fits = viewer::ScrollScale[vertical ? 0 : 1] <= 0;
    const double picture = vertical ? ImageVisible.Height() : ImageVisible.Width();
    const double screen = vertical ? ui::ScreenHeightTwips() : ui::ScreenWidthTwips();
    const mainwindow::DragTurn turn =
        mainwindow::DecideTurn({delta, mainwindow::TurnLimit(picture, screen), fits || bar.Value() == bar.Min(),
                                fits || bar.Value() == bar.Max(), cmdAnt.Enabled(), cmdSig.Enabled()});
    if (turn == mainwindow::DragTurn::None) return false;
    // Set before the turn, so a move handled while the page is changing cannot turn again on this
    // axis. bPassed also stops panning on both axes until the next drag press clears it.
    turned = bPassed = true;
    TurnByDrag(vertical, turn);
    return true;
  };
  // Vertical goes first, and a vertical turn skips the horizontal test, so one move turns at most
  // one page.
  return turnAlong(true, yTwips - Yinit, bMoved) || turnAlong(false, xTwips - XInit, bMovedX);
}

// The grabbed point follows the pointer: the bars take the new place without gliding, the picture
// moves once.
void frmMain::PanByDrag(double xTwips, double yTwips) {
  double top = ImageVisible.Top(), left = ImageVisible.Left();
  {
    // Raised only while the bars take their values; it drops at the closing brace, before the
    // picture itself moves.
    core::FlagRaised panning(PanInProgress);
    const auto pan = [](tk::ScrollBar& bar, double pointer, double grab, double offset, double scale) {
      const mainwindow::PanResult r =
          mainwindow::PanAlong({pointer, grab, offset, scale, bar.Min(), bar.Max(), bar.Value()});
      bar.SetValue(r.value);
      return static_cast<double>(r.offset);
    };
    if (viewer::ScrollScale[0] > 0 && !bPassed) top = pan(VScroll1, yTwips, Yinit, top, viewer::ScrollScale[0]);
    if (viewer::ScrollScale[1] > 0 && !bPassed) left = pan(HScroll1, xTwips, XInit, left, viewer::ScrollScale[1]);
  }
  const bool movesY = top != ImageVisible.Top(), movesX = left != ImageVisible.Left();
  // With both offsets unchanged, as at the end of a bar's range, the picture is not moved and the
  // magnifier is not reset.
  if (!movesX && !movesY) return;
  ImageVisible.Move(left, top, ImageVisible.Width(), ImageVisible.Height());
  ResetLupa();
}

// Left drags only pan while the magnifier shows for the left button.
bool frmMain::DragPansWith(int Button) const {
  if (cfg::Flag(cfg::kMagnifierOnClickSlot) && Button == tk::vbLeftButton && mnuLupaActivate.Checked()) return false;
  // Uses the side stored at the press, so crossing the middle of the page during a drag does not
  // change the button's action. A double click that centred the view blocks panning until the
  // release or the next press, or the pointer's next small move would shift the view again.
  return ClickAction(Button, PressSide) == mainwindow::kActionDrag && !viewer::ShowingPage && !CentredByDoubleClick;
}

void frmMain::WakeCursor(std::array<int32_t, 2>& wakePoint, double x, double y, bool onPicture) {
  // Returning here keeps the old wake point, so the next move is still compared with the place
  // that last woke the cursor.
  if (!mainwindow::CursorWakes(x, y, wakePoint[0], wakePoint[1])) return;
  frmResources& resources = tk::FormOf<frmResources>();
  if (!onPicture) {
    pctImageVisible.SetMousePointer(tk::vbDefault);
  } else if (ImageVisible.MousePointer() == tk::vbCustom &&
             ImageVisible.MouseIcon() == resources.ImageCursorNull.MouseIcon()) {
    if (ClickAction(tk::vbLeftButton, 0) == mainwindow::kActionDrag) {
      // The pointer is already custom here, so changing the icon is enough; the other branch has
      // to leave custom mode.
      ImageVisible.SetMouseIcon(resources.ImageHandCursor2.MouseIcon());
    } else {
      ImageVisible.SetMousePointer(tk::vbDefault);
    }
    resources.SyncroPointers(ImageVisible, pctImageVisible);
  }
  resources.TimerCursorNull.SetEnabled(true);
  wakePoint = {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

// The page-list panel's edge left the sizing pointer behind.
void frmMain::ResetSplitterPointer(bool showVerticalBar) {
  // The sizing pointer is the sign that the strip was left; without it this does nothing, which
  // matters as it runs on every move over the page.
  if (MousePointer() != tk::vbSizeWE) return;
  SetMousePointer(tk::vbArrow);
  bResizingFP = false;
  if (showVerticalBar && viewer::ScrollScale[0] > 0) VScroll1.SetVisible(true);
}

// Full screen: the menu bar from the top band, the scroll bars from the right and bottom edges.
void frmMain::FullScreenEdges(mainwindow::TwipPoint at) {
  if (!m_bFullScreen) return;
  const double screenW = ui::ScreenWidthTwips(), screenH = ui::ScreenHeightTwips();
  const double band =
      mainwindow::MenuBandHeight(at.x, frmControles.Left() + frmControles.Width() + MenuBarHeight, MenuBarHeight);
  if (at.y <= band) {
    // Visibility is checked first, so moves within the band do not show the bar again each time.
    if (!MenuArchivo.Visible()) MostrarMenuPrincipal(false);
  } else if (mainwindow::BelowMenuBarBand(at.y, screenH, MenuBarHeight) && MenuArchivo.Visible() &&
             !ToolbarShownByHover) {
    MostrarMenuPrincipal(true);
  }
  const bool scrollsY = viewer::ScrollScale[0] > 0, scrollsX = viewer::ScrollScale[1] > 0;
  if (!scrollsY && !scrollsX) return;
  // The point is made relative to the viewport, whose size is passed with it.
  switch (mainwindow::ScrollBarsNearEdges(at.x - pctImageVisible.Left(), at.y - pctImageVisible.Top(),
                                          pctImageVisible.Width(), pctImageVisible.Height(), screenW, screenH)) {
    case mainwindow::EdgeBars::Hide:
      if (VScroll1.Visible()) VScroll1.SetVisible(false);
      if (HScroll1.Visible()) HScroll1.SetVisible(false);
      break;
    case mainwindow::EdgeBars::Show:
      for (auto [bar, scrolls] : {std::pair<tk::ScrollBar*, bool>{&VScroll1, scrollsY}, {&HScroll1, scrollsX}}) {
        // An axis that has nothing to scroll keeps its bar hidden even when the pointer is at its
        // edge.
        if (!scrolls || bar->Visible()) continue;
        bar->SetVisible(true);
        bar->SetEnabled(true);
      }
      break;
    case mainwindow::EdgeBars::Keep:
      // Skips the repositioning below, which follows both Hide and Show.
      return;
  }
  AjustarPosicionPctWinamp();
}

void frmMain::ImageVisible_MouseMove(int Button, int /*Shift*/, double X, double Y) {
  // The picture reports pixels, so they are scaled to twips: at 15 twips per pixel, X = 10 gives x
  // = 150. With the viewport at 600 and the picture at 300 inside it, at.x is 1050.
  const double x = X * tk::Screen::TwipsPerPixelX(), y = Y * tk::Screen::TwipsPerPixelY();
  const mainwindow::TwipPoint at = PictureToWindow(X, Y);
  LetGoLupaWithoutButton(Button);
  WakeCursor(CursorWakePointPicture, x, y, true);
  ResetSplitterPointer(false);
  if (Button != 0) {
    if (DragPansWith(Button)) {
      // The point belongs to the page just left, so neither the pan nor the magnifier may use it.
      if (DragTurnsPage(x, y)) return;
      PanByDrag(x, y);
    }
  } else {
    ToolbarFollowsPointer(at.x, at.y);
    PctWinampFollowsPointer(at.x, at.y, true);
    FullScreenEdges(at);
  }
  MoverLupa(at.x, at.y);
}

void frmMain::pctImageVisible_MouseMove(int Button, int /*Shift*/, double X, double Y) {
  // The viewport reports twips already, so only its origin is added.
  const mainwindow::TwipPoint at{pctImageVisible.Left() + X, pctImageVisible.Top() + Y};
  LetGoLupaWithoutButton(Button);
  WakeCursor(CursorWakePointViewport, X, Y, false);
  ResetSplitterPointer(true);
  ToolbarFollowsPointer(at.x, at.y);
  PctWinampFollowsPointer(at.x, at.y);
  FullScreenEdges(at);
  MoverLupa(at.x, at.y);
}

void frmMain::pctLupa_MouseMove(int Button, int /*Shift*/, double X, double Y) {
  LetGoLupaWithoutButton(Button);
  ToolbarFollowsPointer(pctLupa.Left() + X, pctLupa.Top() + Y);
  MoverLupa(pctLupa.Left() + X, pctLupa.Top() + Y);
}

void frmMain::ImageLupa_MouseMove(int Button, int /*Shift*/, double X, double Y) {
  // Unlike its container, the magnifier's picture reports pixels, so the point goes through the
  // scaling conversion.
  const mainwindow::TwipPoint at = LupaPictureToWindow(X, Y);
  LetGoLupaWithoutButton(Button);
  ToolbarFollowsPointer(at.x, at.y);
  MoverLupa(at.x, at.y);
}

void frmMain::Form_MouseMove(int Button, int /*Shift*/, double X, double Y) {
  LetGoLupaWithoutButton(Button);
  // The form's coordinates are already the window's and need no offset.
  if (m_bModoZoom) MoverLupa(X, Y);
}
