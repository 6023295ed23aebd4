// The scroll bars: a bar's value places the page picture, gliding there unless InstantScroll is
// set; and the arrow keys a bar handles while it has the focus.
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStartState.h"
#include "mainwindow/display/ScrollGlide.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/input/KeyRules.h"
#include "platform/Clock.h"
#include "platform/toolkit/KeyCodes.h"
#include "viewer/modViewerState.h"

void frmMain::VScroll1_Scroll() {
  PlaceForScrollBar(VScroll1, true);
}

void frmMain::HScroll1_Scroll() {
  PlaceForScrollBar(HScroll1, false);
}

void frmMain::VScroll1_Change() {
  VScroll1_Scroll();
}

void frmMain::HScroll1_Change() {
  HScroll1_Scroll();
}

// The glide is synchronous and lets no event run: the handler returns with the picture at its
// target, which callers rely on. A failing step ends the glide at the target.
void frmMain::PlaceForScrollBar(tk::ScrollBar& bar, bool vertical) {
  if (PanInProgress) return;
  m_iEdgePresses = 0;
  const double scale = viewer::ScrollScale[vertical ? 0 : 1];
  const int32_t target = mainwindow::ScrollTarget(bar.Value(), scale);
  const auto place = [this, vertical](double at) { vertical ? ImageVisible.SetTop(at) : ImageVisible.SetLeft(at); };
  core::RunSkipping([&] {
    if (modMainStart::InstantScroll) return;
    mainwindow::GlideMove move;
    move.from = static_cast<float>(vertical ? ImageVisible.Top() : ImageVisible.Left());
    move.target = target;
    move.base = mainwindow::GlideSpeedBase(bar.Max(), scale);
    move.divisor = modMainStart::SmoothScrollDivisor;
    move.firstStepMs = modMainStart::TimerStepMs;
    mainwindow::RunGlide(move, platform::CurrentClock(), place, [this](int64_t stepStart) {
      ImageVisible.UpdateNow();
      mainwindow::WaitOutFrame(stepStart);
    });
  });
  core::RunSkipping([&] {
    place(target);
    ResetLupa();
  });
  FocusCmdHaveFocus();
}

// Up and Down scroll the page, or turn it at the top and bottom edges; the bar itself never acts
// on them.
void frmMain::HScroll1_KeyDown(int& KeyCode, int /*Shift*/) {
  if (KeyCode != tk::vk::kUp && KeyCode != tk::vk::kDown) return;
  const bool up = KeyCode == tk::vk::kUp;
  KeyCode = 0;
  core::RunSkipping([&] {
    const bool fits = !(viewer::ScrollScale[0] > 0);
    if (fits || VScroll1.Value() == (up ? VScroll1.Min() : VScroll1.Max())) {
      PressAtVerticalEdge(up, !fits);
      return;
    }
    VScroll1.SetValue(
        mainwindow::SmallChangeValue(VScroll1.Value(), VScroll1.Min(), VScroll1.Max(), VScroll1.SmallChange(), up));
  });
  FocusCmdHaveFocus();
}

// Left and Right move a page wider than the view; the key goes on to the bar.
void frmMain::VScroll1_KeyDown(int& KeyCode, int /*Shift*/) {
  if (!(viewer::ScrollScale[1] > 0)) return;
  if (KeyCode == tk::vk::kLeft || KeyCode == tk::vk::kRight) {
    const bool left = KeyCode == tk::vk::kLeft;
    core::RunSkipping([&] {
      HScroll1.SetValue(
          mainwindow::SmallChangeValue(HScroll1.Value(), HScroll1.Min(), HScroll1.Max(), HScroll1.SmallChange(), left));
    });
  }
  FocusCmdHaveFocus();
}

// A press of Up or Down where the page does not scroll that way, or at the bar's end: counted, and
// the page turned once the settings say so and its menu item is enabled.
void frmMain::PressAtVerticalEdge(bool up, bool pageScrolls) {
  const mainwindow::EdgePress press = mainwindow::PressAtScrollLimit(
      pageScrolls, cfg::Flag(cfg::kCursorTurnsSlot), modMainStart::Setting(cfg::kCursorEdgeCountSlot),
      !cfg::Is(cfg::kTurnWhenWholeSlot, 0), m_iEdgePresses);
  m_iEdgePresses = press.presses;
  if (!press.turn) return;
  if (up && MenuAnterior.Enabled())
    MenuAnterior_Click();
  else if (!up && MenuSiguiente.Enabled())
    MenuSiguiente_Click();
}
