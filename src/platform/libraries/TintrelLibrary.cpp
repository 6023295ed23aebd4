#include "platform/libraries/TintrelLibrary.h"

#include <utility>

namespace platform {

TintrelLibrary::TintrelLibrary() : library_(kFileName) {}

TintrelLibrary::TintrelLibrary(std::string fileName, std::string firstFolder)
    : library_(std::move(fileName), std::move(firstFolder)) {}

std::optional<int32_t> TintrelLibrary::TestLibrary() {
  return testLibrary_();
}

std::optional<int32_t> TintrelLibrary::GetVersion() {
  return getVersion_();
}

std::optional<int32_t> TintrelLibrary::Rotate(tintrel_rotate_type type, int32_t width, int32_t height,
                                              const int32_t* source, int32_t* destination) {
  return rotate_(TINTREL_GUARD, type, width, height, source, destination);
}

std::optional<int32_t> TintrelLibrary::CropMarg(int32_t width, int32_t height, const int32_t* source,
                                                double startFraction, double stepFraction, int32_t extraAttempts,
                                                int32_t blocksNeeded, int32_t marginKept, double shortSideFraction,
                                                double longSideFraction, double threshold, int32_t referenceFactor,
                                                int32_t* outWidth, int32_t* outHeight, int32_t* destination) {
  return cropMarg_(TINTREL_GUARD, width, height, source, startFraction, stepFraction, extraAttempts, blocksNeeded,
                   marginKept, shortSideFraction, longSideFraction, threshold, referenceFactor, outWidth, outHeight,
                   destination);
}

std::optional<int32_t> TintrelLibrary::AverageBackColour(double bandFraction, double insetFraction,
                                                         double outlierFactor, int32_t width, int32_t height,
                                                         const int32_t* pixels) {
  return averageBackColour_(TINTREL_GUARD, bandFraction, insetFraction, outlierFactor, width, height, pixels);
}

std::optional<int32_t> TintrelLibrary::FlipMoreBrightness(int32_t keyColour, tintrel_flip_direction direction,
                                                          int32_t amount, int32_t width, int32_t height,
                                                          const int32_t* source, int32_t* destination) {
  return flipMoreBrightness_(TINTREL_GUARD, keyColour, direction, amount, width, height, source, destination);
}

std::optional<int32_t> TintrelLibrary::AddShadow(int32_t width, int32_t height, int32_t position, bool horizontal,
                                                 int32_t strength, double extent, int32_t* pixels) {
  return addShadow_(TINTREL_GUARD, width, height, position, horizontal ? 1 : 0, strength, extent, pixels);
}

TintrelLibrary& Tintrel() {
  static TintrelLibrary library;
  return library;
}

}  // namespace platform
