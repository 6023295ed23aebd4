// A stand-in libtintrel.so for the wallpaper's filters: each call is recorded and copies its source
// (the turn swaps the sides, so the buffer sizes still match).
#include "exports/WallpaperTintrel.h"

#include <algorithm>
#include <iterator>

#include "libs/tintrel/tintrel.h"

namespace {

// Answers the library's filter calls without filtering anything. Each filter export first hands
// its arguments to Seen, which logs them in this one shared record and says whether to go on;
// those with a separate source and destination then pass the pixels through Copy.
// wallpapertintrel_Record gives out the same record, so a caller can read the calls and set
// refuse.
WallpaperRecord record;

bool Seen(WallpaperCall call) {
  // The count goes on past the 16 stored entries: after a 17th call it is 17 while the array still
  // holds the first 16, so a reader must cap its index.
  if (record.calls < static_cast<int32_t>(std::size(record.call))) record.call[record.calls] = call;
  ++record.calls;
  // Read after the logging, so a refused call is recorded too.
  return record.refuse == 0;
}

int32_t Copy(int32_t count, const int32_t* source, int32_t* destination) {
  // A negative count copies nothing. An in-place call is skipped, because std::copy must not start
  // writing inside its own source range.
  if (source != destination) std::copy(source, source + std::max(count, 0), destination);
  return 1;
}

}  // namespace

extern "C" {

TINTREL_EXPORT int32_t tintrel_Rotate(int32_t guard, int32_t type, int32_t width, int32_t height, const int32_t* source,
                                      int32_t* destination) {
  if (!Seen({kRotate, guard, width * height, type, 0, 0, width, height})) return 0;
  return Copy(width * height, source, destination);
}

TINTREL_EXPORT int32_t tintrel_GreyScale(int32_t guard, int32_t count, const int32_t* source, int32_t* destination) {
  if (!Seen({kGreyScale, guard, count, 0, 0, 0, 0, 0})) return 0;
  return Copy(count, source, destination);
}

TINTREL_EXPORT int32_t tintrel_BlackWhite(int32_t guard, int32_t count, const int32_t* source, int32_t* destination) {
  if (!Seen({kBlackWhite, guard, count, 0, 0, 0, 0, 0})) return 0;
  return Copy(count, source, destination);
}

// The pixels stay as they are; only the answer depends on refuse.
TINTREL_EXPORT int32_t tintrel_ChangeBlackRGB(int32_t guard, int32_t colour, int32_t count, int32_t* /*pixels*/) {
  return Seen({kBlackRGB, guard, count, colour, 0, 0, 0, 0}) ? 1 : 0;
}

TINTREL_EXPORT int32_t tintrel_ChangeWhiteRGB(int32_t guard, int32_t colour, int32_t count, int32_t* /*pixels*/) {
  return Seen({kWhiteRGB, guard, count, colour, 0, 0, 0, 0}) ? 1 : 0;
}

TINTREL_EXPORT int32_t tintrel_ChangeRelativeBrigtness(int32_t guard, double x, int32_t count, const int32_t* source,
                                                       int32_t* destination) {
  if (!Seen({kBrightness, guard, count, 0, x, 0, 0, 0})) return 0;
  return Copy(count, source, destination);
}

TINTREL_EXPORT int32_t tintrel_Smooth(int32_t guard, int32_t mode, int32_t radius, double weight, int32_t width,
                                      int32_t height, const int32_t* source, int32_t* destination) {
  if (!Seen({kSmooth, guard, width * height, radius, weight, mode, width, height})) return 0;
  return Copy(width * height, source, destination);
}

TINTREL_EXPORT WallpaperRecord* wallpapertintrel_Record(void) {
  return &record;
}

}  // extern "C"
