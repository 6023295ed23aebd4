/*
 * Forwards pixel filter calls to a shared library bound at run time, so that its absence shows as
 * nullopt in the caller. Each method hands its arguments to the LibraryFunction member for one
 * exported function, which looks the address up on its first use and then either calls it or
 * returns nullopt. The wrappers keep no picture data: results go into the caller's buffers or come
 * back as the returned number. Tintrel() picks the binding in force, the one a ScopedTintrel has
 * set or else one object shared by the whole process.
 */
#include "platform/libraries/TintrelLibrary.h"

#include <utility>

#include "platform/EndRequest.h"

namespace platform {

// Leaves firstFolder empty, which SharedLibrary takes as the program folder. Nothing is loaded
// yet: that waits until the library is first needed.
TintrelLibrary::TintrelLibrary() : library_(kFileName) {}

// Both strings are taken by value and moved on, so the caller's own need not outlive the call.
// With a file name that is found nowhere, the object is still valid and its calls return nullopt.
TintrelLibrary::TintrelLibrary(std::string fileName, std::string firstFolder)
    : library_(std::move(fileName), std::move(firstFolder)) {}

std::optional<int32_t> TintrelLibrary::TestLibrary() {
  // Goes without TINTREL_GUARD, as GetVersion and ComputeModuleAndAngle do. The argument list must
  // match the type read from tintrel.h, so adding the guard here would not compile.
  return testLibrary_();
}

std::optional<int32_t> TintrelLibrary::GetVersion() {
  // A returned 0 is still a result: "if (GetVersion())" tests whether the function could be
  // called, not whether the number differs from zero.
  return getVersion_();
}

std::optional<int32_t> TintrelLibrary::Rotate(tintrel_rotate_type type, int32_t width, int32_t height,
                                              const int32_t* source, int32_t* destination) {
  // The guard goes ahead of the caller's arguments. If the function cannot be found,
  // LibraryFunction returns before calling anything, so destination keeps what it held.
  return rotate_(TINTREL_GUARD, type, width, height, source, destination);
}

std::optional<int32_t> TintrelLibrary::CropMarg(int32_t width, int32_t height, const int32_t* source,
                                                double startFraction, double stepFraction, int32_t extraAttempts,
                                                int32_t blocksNeeded, int32_t marginKept, double shortSideFraction,
                                                double longSideFraction, double threshold, int32_t referenceFactor,
                                                int32_t* outWidth, int32_t* outHeight, int32_t* destination) {
  // Besides the returned number, results come back through outWidth, outHeight and destination. On
  // nullopt none of them has been written, so test the result before reading the sizes.
  // Neighbouring arguments share a type: extraAttempts and blocksNeeded swapped would still
  // compile.
  return cropMarg_(TINTREL_GUARD, width, height, source, startFraction, stepFraction, extraAttempts, blocksNeeded,
                   marginKept, shortSideFraction, longSideFraction, threshold, referenceFactor, outWidth, outHeight,
                   destination);
}

std::optional<int32_t> TintrelLibrary::AverageBackColour(double bandFraction, double insetFraction,
                                                         double outlierFactor, int32_t width, int32_t height,
                                                         const int32_t* pixels) {
  // The pixels are read-only and there is no output pointer, so the answer can come back only as
  // the returned number.
  return averageBackColour_(TINTREL_GUARD, bandFraction, insetFraction, outlierFactor, width, height, pixels);
}

std::optional<int32_t> TintrelLibrary::FlipMoreBrightness(int32_t keyColour, tintrel_flip_direction direction,
                                                          int32_t amount, int32_t width, int32_t height,
                                                          const int32_t* source, int32_t* destination) {
  return flipMoreBrightness_(TINTREL_GUARD, keyColour, direction, amount, width, height, source, destination);
}

std::optional<int32_t> TintrelLibrary::AddShadow(int32_t width, int32_t height, int32_t position, bool horizontal,
                                                 int32_t strength, double extent, int32_t* pixels) {
  // The C function takes a number where this method takes a bool: true goes over as 1, false as 0.
  // The pixels are changed in place, so a caller who still needs the former picture copies it
  // first.
  return addShadow_(TINTREL_GUARD, width, height, position, horizontal ? 1 : 0, strength, extent, pixels);
}

std::optional<int32_t> TintrelLibrary::NormalizeColorsBrightSaturationSmooth(
    int32_t smoothMode, int32_t radius, double weight, int32_t width, int32_t height, double strength,
    int32_t brightness, double saturation, double lowFraction, double highFraction, double maxGain, int32_t count,
    const int32_t* source, int32_t* destination) {
  // Takes width and height as well as count, and passes all three on as given; the caller has to
  // choose them to suit its buffers.
  return normalizeColorsBrightSaturationSmooth_(TINTREL_GUARD, smoothMode, radius, weight, width, height, strength,
                                                brightness, saturation, lowFraction, highFraction, maxGain, count,
                                                source, destination);
}

std::optional<int32_t> TintrelLibrary::NormalizeColorsBrightSaturation(double strength, int32_t brightness,
                                                                       double saturation, double lowFraction,
                                                                       double highFraction, double maxGain,
                                                                       int32_t count, const int32_t* source,
                                                                       int32_t* destination) {
  // The same as the call above less the smoothing and the picture size. It is a separate exported
  // function, so one of the two can be available while the other gives nullopt.
  return normalizeColorsBrightSaturation_(TINTREL_GUARD, strength, brightness, saturation, lowFraction, highFraction,
                                          maxGain, count, source, destination);
}

std::optional<int32_t> TintrelLibrary::NormalizeColorsBright(double strength, int32_t brightness, double lowFraction,
                                                             double highFraction, double maxGain, int32_t count,
                                                             const int32_t* source, int32_t* destination) {
  return normalizeColorsBright_(TINTREL_GUARD, strength, brightness, lowFraction, highFraction, maxGain, count, source,
                                destination);
}

std::optional<int32_t> TintrelLibrary::NormalizeColors(double strength, double lowFraction, double highFraction,
                                                       double maxGain, int32_t count, const int32_t* source,
                                                       int32_t* destination) {
  return normalizeColors_(TINTREL_GUARD, strength, lowFraction, highFraction, maxGain, count, source, destination);
}

std::optional<int32_t> TintrelLibrary::GreyScale(int32_t count, const int32_t* source, int32_t* destination) {
  return greyScale_(TINTREL_GUARD, count, source, destination);
}

std::optional<int32_t> TintrelLibrary::BlackWhite(int32_t count, const int32_t* source, int32_t* destination) {
  return blackWhite_(TINTREL_GUARD, count, source, destination);
}

std::optional<int32_t> TintrelLibrary::ChangeSaturation(int32_t count, const int32_t* source, double factor,
                                                        int32_t* destination) {
  // Here factor stands between source and destination, whereas the brightness calls take their
  // amount ahead of count.
  return changeSaturation_(TINTREL_GUARD, count, source, factor, destination);
}

std::optional<int32_t> TintrelLibrary::ChangeBrigtness(int32_t delta, int32_t count, const int32_t* source,
                                                       int32_t* destination) {
  return changeBrigtness_(TINTREL_GUARD, delta, count, source, destination);
}

std::optional<int32_t> TintrelLibrary::ChangeRelativeBrigtness(double x, int32_t count, const int32_t* source,
                                                               int32_t* destination) {
  return changeRelativeBrigtness_(TINTREL_GUARD, x, count, source, destination);
}

std::optional<int32_t> TintrelLibrary::ChangeBlackRGB(int32_t colour, int32_t count, int32_t* pixels) {
  // One writable buffer serves as input and output, as in ChangeWhiteRGB.
  return changeBlackRGB_(TINTREL_GUARD, colour, count, pixels);
}

std::optional<int32_t> TintrelLibrary::ChangeWhiteRGB(int32_t colour, int32_t count, int32_t* pixels) {
  return changeWhiteRGB_(TINTREL_GUARD, colour, count, pixels);
}

std::optional<int32_t> TintrelLibrary::Smooth(int32_t mode, int32_t radius, double weight, int32_t width,
                                              int32_t height, const int32_t* source, int32_t* destination) {
  return smooth_(TINTREL_GUARD, mode, radius, weight, width, height, source, destination);
}

std::optional<int32_t> TintrelLibrary::Swapping(double x, int32_t count, const int32_t* first, const int32_t* second,
                                                int32_t* destination) {
  // The two source pointers have the same type, so the compiler does not notice if first and
  // second change places; keep them in the order of the C function.
  return swapping_(TINTREL_GUARD, x, count, first, second, destination);
}

std::optional<int32_t> TintrelLibrary::FadeToColour(double x, int32_t count, const int32_t* source, int32_t colour,
                                                    int32_t* destination) {
  return fadeToColour_(TINTREL_GUARD, x, count, source, colour, destination);
}

std::optional<int32_t> TintrelLibrary::Pixelate(int32_t block, int32_t width, int32_t height, const int32_t* source,
                                                int32_t* destination) {
  return pixelate_(TINTREL_GUARD, block, width, height, source, destination);
}

std::optional<int32_t> TintrelLibrary::ComputeModuleAndAngle(int32_t width, int32_t height, double* radius,
                                                             double* angle) {
  // Tested before the function is looked up, so a late call does not load the library either. The
  // test is made once on entry: a call already running is not stopped by a request that comes
  // after it.
  if (EndRequested()) return std::nullopt;
  return computeModuleAndAngle_(width, height, radius, angle);
}

std::optional<int32_t> TintrelLibrary::Desaguelate(double x, int32_t turns, int32_t direction, int32_t width,
                                                   int32_t height, int32_t fillColour, const double* radius,
                                                   const double* angle, const int32_t* source, int32_t* destination,
                                                   int32_t* mask) {
  if (EndRequested()) return std::nullopt;
  // Reads the radius and angle tables that ComputeModuleAndAngle writes, so that call comes first,
  // with the same width and height.
  return desaguelate_(TINTREL_GUARD, x, turns, direction, width, height, fillColour, radius, angle, source, destination,
                      mask);
}

namespace {
// A plain pointer without a lock, shared by Tintrel() and ScopedTintrel; nullptr means that the
// process's own binding is in force. It does not own what it points to.
TintrelLibrary* tintrelReplacement = nullptr;
}  // namespace

TintrelLibrary& Tintrel() {
  // Looked at on each call, so a replacement takes effect at the next Tintrel(). A reference
  // fetched earlier still leads to the former binding.
  if (tintrelReplacement != nullptr) return *tintrelReplacement;
  // Built on the first call that gets this far, and the language makes that safe when several
  // threads arrive together. While a replacement is in force this line is not reached.
  static TintrelLibrary library;
  return library;
}

// previous_ is read in the initializer list, before the body overwrites the pointer; the other way
// round it would hold the new binding and the old one would be lost.
ScopedTintrel::ScopedTintrel(TintrelLibrary& library) : previous_(tintrelReplacement) {
  tintrelReplacement = &library;
}

ScopedTintrel::~ScopedTintrel() {
  // Puts back what was in force before, which may itself be a replacement, so nested objects must
  // end in the reverse order of their making.
  tintrelReplacement = previous_;
}

}  // namespace platform
