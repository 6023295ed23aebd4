// Stand-in for the page-turn transition, which comes with its own part of the page engine: the new
// view appears at once.
#include "viewer/modTransitions.h"

namespace viewer {

void RunTransition(bool /*wasPair*/, int32_t /*oldTop*/, int32_t /*oldLeft*/, int32_t /*oldHeight*/,
                   int32_t /*oldWidth*/, bool /*forward*/, int16_t /*direction*/, int16_t /*speed*/, uint8_t /*code*/) {
}

}  // namespace viewer
