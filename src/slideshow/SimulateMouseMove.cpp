#include "slideshow/SimulateMouseMove.h"

#include "platform/shell/IdleInhibitor.h"

namespace SimulateMouseMove {

// Synthetic input is not offered to programs on Wayland; the desktop's own idle inhibition has
// the same effect, and lapses by itself once these calls stop. Where no desktop service holds one,
// the X server's idle time is restarted, as user input would.
void SendNullMouseMove() {
  platform::CurrentIdleInhibitor().Poke();
}

}  // namespace SimulateMouseMove
