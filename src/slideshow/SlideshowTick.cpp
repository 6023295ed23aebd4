#include "slideshow/SlideshowTick.h"

#include <functional>
#include <vector>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/TimerControl.h"
#include "slideshow/SimulateMouseMove.h"
#include "slideshow/SlideshowHooks.h"
#include "viewer/modViewerState.h"

namespace slideshow {

double ElapsedSeconds(int32_t intervalMs, int32_t ticks) {
  // 64 bits: a count that ran for weeks cannot overflow the product.
  return static_cast<double>(static_cast<int64_t>(intervalMs) * ticks) / 1000;
}

void TimerAutoShow_Timer(tk::TimerControl& timer) {
  if (viewer::ShowingPage) return;
  timer.SetEnabled(false);
  SlideshowHooks& hooks = CurrentSlideshowHooks();
  // Switched off while this tick was pending: the timer stays off.
  if (!hooks.IsAutoShowChecked()) return;
  SimulateMouseMove::SendNullMouseMove();
  int32_t& ticks = modMainStart::AutoShowTicks;
  if (ElapsedSeconds(timer.Interval(), ticks) >= modMainStart::PageShowTime(modMainStart::CurrentPage[0])) {
    // A command that fails still lets the slideshow go on.
    if (cfg::Flag(cfg::kSlideshowByLineSlot)) {
      core::RunSkipping([&hooks] { hooks.SaltoDeLinea(); });
    } else {
      core::RunSkipping([&hooks] { hooks.MenuSiguiente_Click(); });
    }
    ticks = 0;
  } else {
    ++ticks;
  }
  timer.SetEnabled(true);
}

}  // namespace slideshow
