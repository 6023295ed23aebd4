// A stand-in libtintrel.so with the blend kernels only: each call is recorded and its output is
// its (first) source as it is.
#include "slideshow/SpyTintrel.h"

#include <algorithm>
#include <iterator>

#include "libs/tintrel/tintrel.h"

namespace {

// Zero-initialised at load, so calls are accepted until a test sets refuse. It lives as long as
// the library stays loaded, and calls add up over tests until one resets it.
SpyRecord record;

// Records a call; false when the spy refuses it.
bool Seen(SpyCall call) {
  // Only the first 512 calls are stored while the count goes on rising, so a reader must not index
  // call by calls alone.
  if (record.calls < static_cast<int32_t>(std::size(record.call))) record.call[record.calls] = call;
  ++record.calls;
  // The call is stored and counted before this answer, so a refused call can be read back too.
  return record.refuse == 0;
}

// A negative count becomes 0; without the clamp the end of the range would lie before its start.
int32_t Copy(int64_t count, const int32_t* source, int32_t* destination) {
  std::copy(source, source + std::max<int64_t>(count, 0), destination);
  return 1;
}

int32_t First(int64_t count, const int32_t* pixels) {
  return count > 0 ? pixels[0] : -1;
}

}  // namespace

extern "C" {

// Both pictures leave their first pixel in the record but only the first is copied, so x has no
// influence on the output.
TINTREL_EXPORT int32_t tintrel_Swapping(int32_t guard, double x, int32_t count, const int32_t* first,
                                        const int32_t* second, int32_t* destination) {
  if (!Seen({kSwapping, guard, x, count, 0, 0, 0, 0, 0, 0, First(count, first), First(count, second)})) return 0;
  return Copy(count, first, destination);
}

TINTREL_EXPORT int32_t tintrel_ChangeRelativeBrigtness(int32_t guard, double x, int32_t count, const int32_t* source,
                                                       int32_t* destination) {
  if (!Seen({kRelativeBrightness, guard, x, count, 0, 0, 0, 0, 0, 0, First(count, source), -1})) return 0;
  return Copy(count, source, destination);
}

TINTREL_EXPORT int32_t tintrel_FadeToColour(int32_t guard, double x, int32_t count, const int32_t* source,
                                            int32_t colour, int32_t* destination) {
  if (!Seen({kFadeToColour, guard, x, count, 0, 0, 0, colour, 0, 0, First(count, source), -1})) return 0;
  return Copy(count, source, destination);
}

TINTREL_EXPORT int32_t tintrel_Pixelate(int32_t guard, int32_t block, int32_t width, int32_t height,
                                        const int32_t* source, int32_t* destination) {
  // Widened before multiplying: 50000 x 50000 is 2500000000, beyond what an int32_t holds.
  const int64_t count = int64_t{width} * height;
  if (!Seen({kPixelate, guard, 0, 0, width, height, block, 0, 0, 0, First(count, source), -1})) return 0;
  return Copy(count, source, destination);
}

// The two tables are left unwritten even when the answer is 1, so their contents mean nothing
// under the spy.
TINTREL_EXPORT int32_t tintrel_ComputeModuleAndAngle(int32_t width, int32_t height, double* /*radius*/,
                                                     double* /*angle*/) {
  return Seen({kModuleAndAngle, 0, 0, 0, width, height, 0, 0, 0, 0, -1, -1}) ? 1 : 0;
}

TINTREL_EXPORT int32_t tintrel_Desaguelate(int32_t guard, double x, int32_t turns, int32_t direction, int32_t width,
                                           int32_t height, int32_t fill_colour, const double* /*radius*/,
                                           const double* /*angle*/, const int32_t* source, int32_t* destination,
                                           int32_t* /*mask*/) {
  const int64_t count = int64_t{width} * height;
  if (!Seen({kDesaguelate, guard, x, 0, width, height, 0, fill_colour, turns, direction, First(count, source), -1}))
    return 0;
  return Copy(count, source, destination);
}

// Hands out the live record, not a copy: setting refuse through the pointer takes effect from the
// next call.
TINTREL_EXPORT SpyRecord* tintrelspy_Record(void) {
  return &record;
}

}  // extern "C"
