#pragma once

#include <cstdint>

#include "platform/toolkit/Form.h"
#include "platform/toolkit/Graphics.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/TimerControl.h"

// The splash window, shown at a start without a path to open: a borderless picture with the
// version and the web address, always on top and centred, that fades in, brings the main window
// up disabled behind itself, fades out and then finishes the start in the main window's place.
// Its timer drives the whole sequence, one step per tick (SplashTickAction).
class frmsplash1 : public tk::Form {
 public:
  static constexpr const char* kVersionText = "v2.82 r00  ";

  frmsplash1();

  tk::Image Image1{this, "Image1"};
  tk::Label Label3{this, "Label3"};  // the version
  tk::Label Label2{this, "Label2"};  // the web address
  tk::TimerControl Timer1{this, "Timer1"};

  int16_t m_iTick = 0;       // timer ticks since loading
  int16_t m_iLastTick = 60;  // the fade-out's end

 private:
  void Form_Load();
  void Timer1_Timer();
  void ShowMainBehind();
  void HandOver();
};

// What tick n of the splash's timer does, in this order: the opacity (-1: unchanged), the
// timer's new interval (0: unchanged), the main window brought up behind (tick 20), and the
// hand-over to the main window (tick 61 and after).
struct SplashTickAction {
  int opacity = -1;
  int interval = 0;
  bool showMain = false;
  bool handOver = false;

  bool operator==(const SplashTickAction&) const = default;
};
SplashTickAction SplashTick(int16_t tick, int16_t lastTick);
