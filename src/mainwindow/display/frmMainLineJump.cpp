// Line jumps: reading a tall page as lines of a strip, a set part of the window or the picture at a
// time, back to the line's start across, and on to the next page at the bottom; the reverse jump
// upwards; and the settings command that opens the line-jump dialog.
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/FlagRaised.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "dialogs/frmNivelSalto.h"
#include "mainwindow/display/LineJumpRules.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "viewer/modViewerState.h"

namespace {

constexpr double kRestingDivisor = 2.9;
constexpr double kAcrossDivisor = 1.2;
constexpr double kDownDivisor = 2.5;

// The glide's divisor back at rest however a jump ends, so a failed step never leaves the bars
// gliding fast.
class DivisorAtRest {
 public:
  DivisorAtRest() = default;
  ~DivisorAtRest() { modMainStart::SmoothScrollDivisor = kRestingDivisor; }
  DivisorAtRest(const DivisorAtRest&) = delete;
  DivisorAtRest& operator=(const DivisorAtRest&) = delete;
};

bool Busy() {
  return viewer::LineJumpActive || viewer::ShowingPage;
}

}  // namespace

// The divisor is set before the guard: a jump refused while another runs still leaves it at rest.
void frmMain::SaltoDeLinea() {
  const DivisorAtRest rest;
  modMainStart::SmoothScrollDivisor = kAcrossDivisor;
  if (Busy()) return;
  const core::FlagRaised active(viewer::LineJumpActive);
  core::RunSkipping([this] {
    if (!(viewer::ScrollScale[0] > 0) || VScroll1.Value() >= VScroll1.Max()) {
      if (modMainStart::CurrentPage[0] < modMainStart::FileList().ListCount()) MenuSiguiente_Click();
      return;
    }
    if (viewer::ScrollScale[1] > 0) MoveBarForLineJump(HScroll1, cfg::Flag(cfg::kRightToLeftSlot) ? HScroll1.Max() : 0);
    modMainStart::SmoothScrollDivisor = kDownDivisor;
    MoveBarForLineJump(VScroll1, mainwindow::JumpDownValue(VScroll1.Value(), LineJumpUnitsNow(), VScroll1.Max()));
  });
}

// Up first, then to the end of the line above.
void frmMain::SaltoDeLineaInverso() {
  const DivisorAtRest rest;
  if (Busy()) return;
  const core::FlagRaised active(viewer::LineJumpActive);
  core::RunSkipping([this] {
    if (!(viewer::ScrollScale[0] > 0) || VScroll1.Value() <= 0) {
      if (modMainStart::CurrentPage[0] <= modMainStart::FileList().ListCount()) MenuAnterior_Click();
      return;
    }
    modMainStart::SmoothScrollDivisor = kDownDivisor;
    MoveBarForLineJump(VScroll1, mainwindow::JumpUpValue(VScroll1.Value(), LineJumpUnitsNow()));
    modMainStart::SmoothScrollDivisor = kAcrossDivisor;
    if (viewer::ScrollScale[1] > 0)
      MoveBarForLineJump(HScroll1, cfg::Is(cfg::kRightToLeftSlot, 0) ? HScroll1.Max() : 0);
  });
}

int frmMain::LineJumpUnitsNow() {
  mainwindow::LineJumpInput in;
  in.size = modMainStart::Setting(cfg::kLineJumpSizeSlot);
  in.partOf = modMainStart::Setting(cfg::kLineJumpMeasureSlot);
  in.pictureHeight = ImageVisible.Height();
  in.windowHeight = Height();
  in.twipsPerUnit = viewer::ScrollScale[0];
  in.fullScreen = m_bFullScreen;
  return mainwindow::LineJumpUnits(in);
}

// Without the soft jump the bar's handler places the page at once.
void frmMain::MoveBarForLineJump(tk::ScrollBar& bar, int value) {
  if (cfg::Flag(cfg::kSoftJumpSlot)) {
    bar.SetValue(value);
    return;
  }
  const core::FlagRaised instant(modMainStart::InstantScroll);
  bar.SetValue(value);
}

// The dialog stores the jump's settings; the fit for line jumps follows them: it is offered only
// while the size is a part of the picture, and applied again (a new size takes effect) when the
// dialog keeps it on.
void frmMain::mnuSaltoDeLinea_Click() {
  VerSaltoActivo = MenuVerSalto.Checked();
  ShowDialogWithSlideshowHeld([this] {
    tk::FormOf<frmNivelSalto>().ShowOver(
        *this, {.zoomMenu = &menuZoomIndex, .keepFit = [this](bool active) { VerSaltoActivo = active; }});
  });
  const bool nothingOpen = modMainStart::OpenMode == modMainStart::OpenModes::Nothing;
  const auto fitWidthInstead = [&] {
    if (!nothingOpen) {
      MenuVerAncho_Click();
      return;
    }
    MenuVerSalto.SetChecked(false);
    MenuVerAncho.SetChecked(true);
  };
  core::RunSkipping([&] {
    if (cfg::Is(cfg::kLineJumpMeasureSlot, 0)) {
      MenuVerSalto.SetEnabled(false);
      MnuPopupVerSAlto.SetEnabled(false);
      if (MenuVerSalto.Checked()) fitWidthInstead();
      return;
    }
    if (!nothingOpen) {
      MenuVerSalto.SetEnabled(true);
      MnuPopupVerSAlto.SetEnabled(true);
    }
    if (!VerSaltoActivo && MenuVerSalto.Checked()) {
      fitWidthInstead();
    } else if (VerSaltoActivo && !nothingOpen) {
      MenuVerSalto_Click();
    } else if (VerSaltoActivo) {
      for (tk::Menu* other : {&menuVerAmbos, &MenuVista100, &MenuVerAlto, &MenuVerAncho}) other->SetChecked(false);
      MenuVerSalto.SetChecked(true);
    }
  });
  if (!modMainStart::WorkerMode) core::RunSkipping([this] { SetFocus(); });
}
