/*
 * Declares a typed front for a C library of pixel filters that is opened at run time instead of
 * being linked. A TintrelLibrary holds one SharedLibrary and, for each exported function, a
 * LibraryFunction that refers to it; the public methods pass their arguments to those members.
 * Loading and lookup happen on first use, so there is no set-up call to make, and a caller learns
 * of a missing function from the nullopt it gets. Code reaches the binding through Tintrel(), and
 * ScopedTintrel swaps it for a limited time.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "libs/tintrel/tintrel.h"
#include "platform/libraries/SharedLibrary.h"

namespace platform {

// The program's binding of the pixel filter library. Each call passes the guard number itself
// and returns nullopt when the library or that function is missing: the caller then switches
// its feature off or does the work itself. Buffers stay the caller's (see tintrel.h).
class TintrelLibrary {
 public:
  // Used by the default constructor; the other constructor takes its own name in place of this
  // one.
  static constexpr const char* kFileName = "libtintrel.so";

  TintrelLibrary();  // the program folder first, then the default search path
  // An empty firstFolder means the program folder here too, not "no first folder".
  TintrelLibrary(std::string fileName, std::string firstFolder);

  // Loads the library if that has not been tried yet, so the first call can take noticeably
  // longer. False does not promise every function: with a library that lacks tintrel_Pixelate,
  // IsMissing() is false and Rotate works, yet Pixelate returns nullopt. Test each result as well.
  bool IsMissing() { return library_.IsMissing(); }
  // Refers to a string inside this object, so it must not be kept longer than the binding.
  // LoadedPath and Problem return strings of their own.
  const std::string& FileName() const { return library_.FileName(); }
  std::string LoadedPath() { return library_.LoadedPath(); }
  std::string Problem() { return library_.Problem(); }

  // The calls are not const because the first use of each one stores the address it found.
  std::optional<int32_t> TestLibrary();
  std::optional<int32_t> GetVersion();
  std::optional<int32_t> Rotate(tintrel_rotate_type type, int32_t width, int32_t height, const int32_t* source,
                                int32_t* destination);
  // Returns three things through pointers besides its number: the new width, the new height and
  // the pixels. The caller provides room for all of them beforehand.
  std::optional<int32_t> CropMarg(int32_t width, int32_t height, const int32_t* source, double startFraction,
                                  double stepFraction, int32_t extraAttempts, int32_t blocksNeeded, int32_t marginKept,
                                  double shortSideFraction, double longSideFraction, double threshold,
                                  int32_t referenceFactor, int32_t* outWidth, int32_t* outHeight, int32_t* destination);
  std::optional<int32_t> AverageBackColour(double bandFraction, double insetFraction, double outlierFactor,
                                           int32_t width, int32_t height, const int32_t* pixels);
  std::optional<int32_t> FlipMoreBrightness(int32_t keyColour, tintrel_flip_direction direction, int32_t amount,
                                            int32_t width, int32_t height, const int32_t* source, int32_t* destination);
  // Has no destination: pixels is both read and changed.
  std::optional<int32_t> AddShadow(int32_t width, int32_t height, int32_t position, bool horizontal, int32_t strength,
                                   double extent, int32_t* pixels);
  // The longest of four related calls. NormalizeColorsBrightSaturation drops the smoothing and the
  // size, NormalizeColorsBright also drops saturation, and NormalizeColors also drops brightness.
  // Each is looked up by itself, so falling back from one to another needs a test of each result.
  std::optional<int32_t> NormalizeColorsBrightSaturationSmooth(int32_t smoothMode, int32_t radius, double weight,
                                                               int32_t width, int32_t height, double strength,
                                                               int32_t brightness, double saturation,
                                                               double lowFraction, double highFraction, double maxGain,
                                                               int32_t count, const int32_t* source,
                                                               int32_t* destination);
  std::optional<int32_t> NormalizeColorsBrightSaturation(double strength, int32_t brightness, double saturation,
                                                         double lowFraction, double highFraction, double maxGain,
                                                         int32_t count, const int32_t* source, int32_t* destination);
  std::optional<int32_t> NormalizeColorsBright(double strength, int32_t brightness, double lowFraction,
                                               double highFraction, double maxGain, int32_t count,
                                               const int32_t* source, int32_t* destination);
  std::optional<int32_t> NormalizeColors(double strength, double lowFraction, double highFraction, double maxGain,
                                         int32_t count, const int32_t* source, int32_t* destination);
  // Needs only a count, not a width and height, as do the other calls that take count alone.
  std::optional<int32_t> GreyScale(int32_t count, const int32_t* source, int32_t* destination);
  std::optional<int32_t> BlackWhite(int32_t count, const int32_t* source, int32_t* destination);
  // The position of the amount differs between these calls: factor comes after source here, while
  // delta and x come first in the two below. Check the order when replacing one call by another.
  std::optional<int32_t> ChangeSaturation(int32_t count, const int32_t* source, double factor, int32_t* destination);
  std::optional<int32_t> ChangeBrigtness(int32_t delta, int32_t count, const int32_t* source, int32_t* destination);
  std::optional<int32_t> ChangeRelativeBrigtness(double x, int32_t count, const int32_t* source, int32_t* destination);
  // This call and the next overwrite the buffer they are given; keep a copy if the old pixels are
  // still needed.
  std::optional<int32_t> ChangeBlackRGB(int32_t colour, int32_t count, int32_t* pixels);
  std::optional<int32_t> ChangeWhiteRGB(int32_t colour, int32_t count, int32_t* pixels);
  std::optional<int32_t> Smooth(int32_t mode, int32_t radius, double weight, int32_t width, int32_t height,
                                const int32_t* source, int32_t* destination);
  std::optional<int32_t> Swapping(double x, int32_t count, const int32_t* first, const int32_t* second,
                                  int32_t* destination);
  std::optional<int32_t> FadeToColour(double x, int32_t count, const int32_t* source, int32_t colour,
                                      int32_t* destination);
  std::optional<int32_t> Pixelate(int32_t block, int32_t width, int32_t height, const int32_t* source,
                                  int32_t* destination);
  // The roulette's tables and frames: the library shares them out over threads it starts for the
  // call, so once the program's end is asked for they are not done (nullopt, as a missing function).
  std::optional<int32_t> ComputeModuleAndAngle(int32_t width, int32_t height, double* radius, double* angle);
  // The radius and angle tables are inputs here and can serve for many frames of the same size, as
  // this call takes them as const. Both destination and mask are writable.
  std::optional<int32_t> Desaguelate(double x, int32_t turns, int32_t direction, int32_t width, int32_t height,
                                     int32_t fillColour, const double* radius, const double* angle,
                                     const int32_t* source, int32_t* destination, int32_t* mask);

 private:
  // Must stay above the function members: each keeps a reference to it, and members are built in
  // the order of declaration and destroyed in reverse, so it exists for as long as they do. It
  // also makes the class impossible to copy or move; pass a binding by reference.
  SharedLibrary library_;
  // decltype takes the function's type from tintrel.h without using the function, so this needs no
  // linking against the library. The compiler cannot compare the type with the string beside it: a
  // misspelt name shows only as nullopt at run time, and a name taken from another line would call
  // that function with the wrong arguments.
  LibraryFunction<decltype(tintrel_TestLibrary)> testLibrary_{library_, "tintrel_TestLibrary"};
  LibraryFunction<decltype(tintrel_GetVersion)> getVersion_{library_, "tintrel_GetVersion"};
  // The lookup runs once for each member, and threads that arrive together wait for it. A failed
  // lookup is kept too, so a function not found stays unavailable for the life of this object.
  LibraryFunction<decltype(tintrel_Rotate)> rotate_{library_, "tintrel_Rotate"};
  LibraryFunction<decltype(tintrel_CropMarg)> cropMarg_{library_, "tintrel_CropMarg"};
  LibraryFunction<decltype(tintrel_AverageBackColour)> averageBackColour_{library_, "tintrel_AverageBackColour"};
  LibraryFunction<decltype(tintrel_FlipMoreBrightness)> flipMoreBrightness_{library_, "tintrel_FlipMoreBrightness"};
  LibraryFunction<decltype(tintrel_AddShadow)> addShadow_{library_, "tintrel_AddShadow"};
  LibraryFunction<decltype(tintrel_NormalizeColorsBrightSaturationSmooth)> normalizeColorsBrightSaturationSmooth_{
      library_, "tintrel_NormalizeColorsBrightSaturationSmooth"};
  LibraryFunction<decltype(tintrel_NormalizeColorsBrightSaturation)> normalizeColorsBrightSaturation_{
      library_, "tintrel_NormalizeColorsBrightSaturation"};
  LibraryFunction<decltype(tintrel_NormalizeColorsBright)> normalizeColorsBright_{library_,
                                                                                  "tintrel_NormalizeColorsBright"};
  LibraryFunction<decltype(tintrel_NormalizeColors)> normalizeColors_{library_, "tintrel_NormalizeColors"};
  LibraryFunction<decltype(tintrel_GreyScale)> greyScale_{library_, "tintrel_GreyScale"};
  LibraryFunction<decltype(tintrel_BlackWhite)> blackWhite_{library_, "tintrel_BlackWhite"};
  LibraryFunction<decltype(tintrel_ChangeSaturation)> changeSaturation_{library_, "tintrel_ChangeSaturation"};
  // Names are looked up letter for letter, so the string must keep the spelling that the library
  // exports, as must the entry below.
  LibraryFunction<decltype(tintrel_ChangeBrigtness)> changeBrigtness_{library_, "tintrel_ChangeBrigtness"};
  LibraryFunction<decltype(tintrel_ChangeRelativeBrigtness)> changeRelativeBrigtness_{
      library_, "tintrel_ChangeRelativeBrigtness"};
  LibraryFunction<decltype(tintrel_ChangeBlackRGB)> changeBlackRGB_{library_, "tintrel_ChangeBlackRGB"};
  LibraryFunction<decltype(tintrel_ChangeWhiteRGB)> changeWhiteRGB_{library_, "tintrel_ChangeWhiteRGB"};
  LibraryFunction<decltype(tintrel_Smooth)> smooth_{library_, "tintrel_Smooth"};
  LibraryFunction<decltype(tintrel_Swapping)> swapping_{library_, "tintrel_Swapping"};
  LibraryFunction<decltype(tintrel_FadeToColour)> fadeToColour_{library_, "tintrel_FadeToColour"};
  LibraryFunction<decltype(tintrel_Pixelate)> pixelate_{library_, "tintrel_Pixelate"};
  LibraryFunction<decltype(tintrel_ComputeModuleAndAngle)> computeModuleAndAngle_{library_,
                                                                                  "tintrel_ComputeModuleAndAngle"};
  // A further function needs a member here, a public method above and a forwarding body in the
  // .cpp file.
  LibraryFunction<decltype(tintrel_Desaguelate)> desaguelate_{library_, "tintrel_Desaguelate"};
};

// The binding in force: the process's own, made when first asked for and kept for the whole run,
// unless a ScopedTintrel has put another in its place.
TintrelLibrary& Tintrel();

// Puts another binding in force for as long as it lives (tests: a stand-in library, or a missing
// one). Not for use while other threads call the library.
class ScopedTintrel {
 public:
  // Keeps the address of the library, not a copy, so the binding passed in must outlive this
  // object.
  explicit ScopedTintrel(TintrelLibrary& library);
  ~ScopedTintrel();
  // Copying is ruled out because each copy would restore the pointer when it ended, perhaps
  // undoing a later replacement.
  ScopedTintrel(const ScopedTintrel&) = delete;
  ScopedTintrel& operator=(const ScopedTintrel&) = delete;

 private:
  // What to restore; nullptr stands for the process's own binding. With A in force and B made
  // inside it, B holds A's binding and A holds nullptr: ending B brings A's back, and ending A
  // then brings back the process's own.
  TintrelLibrary* previous_;
};

}  // namespace platform
