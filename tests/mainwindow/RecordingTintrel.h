#pragma once

#include <cstdint>

// What the recording stand-in of the filter library saw: the last call of each export it has, and
// how many calls came. The test reads it through the library's own tintrelrec_Calls.
struct TintrelCalls {
  int32_t averageCalls = 0;
  int32_t averageGuard = 0;
  double band = -1, inset = -1, outlier = -1;
  int32_t averageWidth = 0, averageHeight = 0;
  int32_t shadowCalls = 0;
  int32_t shadowWidth = 0, shadowHeight = 0, position = 0, horizontal = -1, strength = 0;
  double extent = -1;
};

// The colour its tintrel_AverageBackColour answers.
constexpr int32_t kRecordedBackColour = 0x00123456;
