#include "slideshow/SimulateMouseMove.h"

#include "platform/shell/IdleInhibitor.h"

namespace SimulateMouseMove {

// Synthetic input is not offered to programs on Wayland; the desktop's own idle inhibition has
// the same effect, and lapses by itself once these calls stop.
void SendNullMouseMove() {
  platform::CurrentIdleInhibitor().Poke();
}

}  // namespace SimulateMouseMove
