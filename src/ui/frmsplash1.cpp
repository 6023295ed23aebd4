#include "ui/frmsplash1.h"

#include <algorithm>
#include <functional>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/EventLoop.h"
#include "ui/SplashHooks.h"
#include "ui/SplashPicture.h"
#include "ui/modTransparency.h"
#include "ui/modViewerWaits.h"

namespace {

// The web address, stored scrambled.
constexpr const char* kStoredAddress = "230414149312339113094390141304270167334324120266441141310336111250375";

constexpr int kFastMs = 8;   // fading
constexpr int kHoldMs = 45;  // holding
constexpr int kFadedIn = 15, kShowMain = 20, kHoldEnd = 35, kFadeOutFrom = 36, kFadeOutBase = 40;
constexpr int kHandOver = 61;
constexpr int kOpaque = 255;

tk::FontSpec LabelFont(const char* name, bool underline) {
  tk::FontSpec font;
  font.Name = name;
  font.Size = 9.75;
  font.Bold = true;
  font.Weight = 700;
  font.Underline = underline;
  return font;
}

}  // namespace

SplashTickAction SplashTick(int16_t tick, int16_t lastTick) {
  SplashTickAction action;
  if (tick >= 1 && tick < kFadedIn) {
    action.opacity = tick * kOpaque / kFadedIn;
  } else if (tick == kFadedIn) {
    action.opacity = kOpaque;
    action.interval = kHoldMs;
  } else if (tick == kShowMain) {
    action.showMain = true;
  } else if (tick == kHoldEnd) {
    action.interval = kFastMs;
  } else if (tick >= kFadeOutFrom && tick < lastTick) {
    // Up to tick 40 the formula gives more than opaque, which stays opaque.
    const double span = std::max(1, lastTick - kFadeOutBase);
    const double opacity = kOpaque - (tick - kFadeOutBase) * kOpaque / span;
    action.opacity = static_cast<int>(std::min<double>(modMainStart::RoundHalfToEven(opacity), kOpaque));
  } else if (tick >= kHandOver) {
    action.handOver = true;
  }
  return action;
}

frmsplash1::frmsplash1() : Form("frmsplash1") {
  SetBorderStyle(tk::vbBSNone);
  SetControlBox(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(tk::vbStartUpManual);
  SetBackColor(tk::vbWindowBackground);
  Image1.SetPicture(SplashPicture::Draw());
  for (tk::Label* label : {&Label3, &Label2}) {
    label->SetBackStyle(0);
    label->SetAutoSize(true);
    label->SetLeft(160);
  }
  Label3.SetFont(LabelFont("Tahoma", false));
  Label2.SetFont(LabelFont("Arial", true));
  Label2.SetForeColor(tk::RGB(0, 0, 128));
  Timer1.SetInterval(15);
  Timer1.SetEnabled(true);
  Load = [this] { Form_Load(); };
  Timer1.Timer = [this] { Timer1_Timer(); };
}

void frmsplash1::Form_Load() {
  m_iTick = 0;
  // Each step ignores its failure, so a system that cannot do one still gets the main window in the
  // end.
  core::RunSkipping([this] {
    SetHeight(Image1.Height());
    SetWidth(Image1.Width());
    Image1.SetLeft(0);
    Image1.SetTop(0);
  });
  core::RunSkipping([this] {
    Label3.SetTop(Image1.Height() - 700);
    Label2.SetTop(Image1.Height() - 400);
  });
  core::RunSkipping([this] { Label3.SetCaption(kVersionText); });
  core::RunSkipping([this] { Label2.SetCaption(modPUC::DecodeString(kStoredAddress, true)); });
  core::RunSkipping([this] {
    SetTopmost(true);
    SetLeft((ui::ScreenWidthTwips() - Width()) / 2);
    SetTop((ui::ScreenHeightTwips() - Height()) / 2);
  });
  m_iLastTick = 60;
  modTransparency::SetWindowTransparency(hWnd(), 0);
  Timer1.SetInterval(kFastMs);
}

void frmsplash1::Timer1_Timer() {
  ++m_iTick;
  const SplashTickAction action = SplashTick(m_iTick, m_iLastTick);
  if (action.opacity >= 0) modTransparency::SetWindowTransparency(hWnd(), action.opacity);
  if (action.interval > 0) core::RunSkipping([&] { Timer1.SetInterval(action.interval); });
  if (action.showMain) ShowMainBehind();
  if (action.handOver) HandOver();
}

// The main window comes up behind the splash, which keeps the focus until the hand-over.
void frmsplash1::ShowMainBehind() {
  ui::SplashHooks& hooks = ui::CurrentSplashHooks();
  core::RunSkipping([] { tk::DoEvents(); });
  core::RunSkipping([&] { hooks.ShowMainWindow(); });
  core::RunSkipping([&] { hooks.SetMainWindowEnabled(false); });
  // Focusing a window activates it, which puts it in front, also where no window manager keeps
  // the always-on-top order.
  core::RunSkipping([this] {
    BringToFront();
    SetFocus();
  });
}

// The splash goes and the start finishes as it would after showing the main window, except that
// the comic manager opens after the closing steps.
void frmsplash1::HandOver() {
  ui::SplashHooks& hooks = ui::CurrentSplashHooks();
  core::RunSkipping([this] { Timer1.SetEnabled(false); });
  core::RunSkipping([&] { hooks.SetMainWindowEnabled(true); });
  core::RunSkipping([&] { hooks.FocusMainWindow(); });
  core::RunSkipping([this] { tk::Unload(*this); });
  core::RunSkipping([] { tk::DoEvents(); });
  // The tick may come inside another handler's wait (a document being opened); the closing steps
  // may hold a modal window (the first-run settings), which must not hold that handler too.
  // None of them is taken once the program's end is asked for: the unload that follows ends it.
  tk::PostOutsideHandlers([] {
    ui::SplashHooks& closing = ui::CurrentSplashHooks();
    core::RunUntilTheEnd({[&] { closing.AfterStartStep1(); }, [&] { closing.ShowNewVersionReminder(); },
                          [&] { closing.AfterStartStep2(); },
                          [&] {
                            if (cfg::Flag(cfg::kManagerAtStartSlot) &&
                                modMainStart::OpenMode == modMainStart::OpenModes::Nothing)
                              closing.menuSearch_Click();
                          }});
  });
}
