// A stand-in libtintrel.so that records the border sampling and spine shadow calls and does no
// pixel work: the shadow reports nothing done.
#include "mainwindow/RecordingTintrel.h"

#include "libs/tintrel/tintrel.h"

namespace {
TintrelCalls calls;
}  // namespace

extern "C" {

TINTREL_EXPORT int32_t tintrel_AverageBackColour(int32_t guard, double band_fraction, double inset_fraction,
                                                 double outlier_factor, int32_t width, int32_t height,
                                                 const int32_t* /*pixels*/) {
  ++calls.averageCalls;
  calls.averageGuard = guard;
  calls.band = band_fraction;
  calls.inset = inset_fraction;
  calls.outlier = outlier_factor;
  calls.averageWidth = width;
  calls.averageHeight = height;
  return kRecordedBackColour;
}

TINTREL_EXPORT int32_t tintrel_AddShadow(int32_t /*guard*/, int32_t width, int32_t height, int32_t position,
                                         int32_t horizontal, int32_t strength, double extent, int32_t* /*pixels*/) {
  ++calls.shadowCalls;
  calls.shadowWidth = width;
  calls.shadowHeight = height;
  calls.position = position;
  calls.horizontal = horizontal;
  calls.strength = strength;
  calls.extent = extent;
  return 0;
}

TINTREL_EXPORT TintrelCalls* tintrelrec_Calls(void) {
  return &calls;
}

}  // extern "C"
