/*
 * Treats the sorted list as a ring: of 5 comics, next from 4 gives 0.
 */
#include "mainwindow/commands/OpenRules.h"

namespace mainwindow {

int32_t NeighbourComicPosition(ComicStep step, int32_t current, int32_t count) {
  // An empty list also ends here, so 0 is then no usable position.
  if (current < 0 || current >= count) return 0;
  if (step == ComicStep::Previous) return current == 0 ? count - 1 : current - 1;
  return current == count - 1 ? 0 : current + 1;
}

}  // namespace mainwindow
