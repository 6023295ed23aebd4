/*
 * Passes each call on to the function object bound to the library's export of that name, and hands
 * its optional result back unchanged. Callers reach the binding through Glyphor(), which looks at
 * one file-wide pointer first and falls back to the process's own object. ScopedGlyphor sets that
 * pointer and puts the former value back when it ends.
 */
#include "platform/libraries/GlyphorLibrary.h"

#include <utility>

namespace platform {

// No folder is named here; SharedLibrary takes an empty one to mean the program's folder. library_
// is declared before the function members, so it exists when their initializers are given it.
GlyphorLibrary::GlyphorLibrary() : library_(kFileName) {}

GlyphorLibrary::GlyphorLibrary(std::string fileName, std::string firstFolder)
    : library_(std::move(fileName), std::move(firstFolder)) {}

std::optional<int32_t> GlyphorLibrary::TestLibrary() {
  return testLibrary_();
}

std::optional<int32_t> GlyphorLibrary::GetVersion() {
  return getVersion_();
}

std::optional<int32_t> GlyphorLibrary::Unload() {
  return unload_();
}

std::optional<int32_t> GlyphorLibrary::ComputeRescaleAndConvertSize(int32_t width, int32_t height, int32_t firstLimit,
                                                                    int32_t secondLimit, int32_t cellWidth,
                                                                    int32_t cellHeight, int32_t* samplingWidth,
                                                                    int32_t* samplingHeight, int32_t* columns,
                                                                    int32_t* rows) {
  return computeRescaleAndConvertSize_(width, height, firstLimit, secondLimit, cellWidth, cellHeight, samplingWidth,
                                       samplingHeight, columns, rows);
}

std::optional<int32_t> GlyphorLibrary::CalibrationStart(const int32_t* numDiv, const int32_t* offsetDiv,
                                                        int32_t refcharsNum, int32_t refColorNum,
                                                        const int32_t* refColors, int32_t invertedColours) {
  return calibrationStart_(numDiv, offsetDiv, refcharsNum, refColorNum, refColors, invertedColours);
}

std::optional<int32_t> GlyphorLibrary::CalibrateDefaultChars(const int32_t* numDiv, const int32_t* offsetDiv,
                                                             int32_t refColorNum, const int32_t* refColors,
                                                             int32_t invertedColours) {
  return calibrateDefaultChars_(numDiv, offsetDiv, refColorNum, refColors, invertedColours);
}

std::optional<int32_t> GlyphorLibrary::Convert(const glyphor_convert_params& params) {
  return convert_(params);
}

std::optional<int32_t> GlyphorLibrary::ForceCharCalibration() {
  return forceCharCalibration_();
}

std::optional<int32_t> GlyphorLibrary::ForceColourCalibration() {
  return forceColourCalibration_();
}

std::optional<double> GlyphorLibrary::GetCharCacheCoverage() {
  return getCharCacheCoverage_();
}

// The count and both pointers go through unchecked, so the caller must make the buffers fit the
// count.
std::optional<int32_t> GlyphorLibrary::GetUsedChars(int32_t count, const int32_t* codes, int32_t* flags) {
  return getUsedChars_(count, codes, flags);
}

std::optional<int32_t> GlyphorLibrary::WriteCharCalibrationToFile(const char* path) {
  return writeCharCalibrationToFile_(path);
}

namespace {
// Null while the process's own binding is in force. It owns nothing and has no lock, so a change
// must not overlap with calls from other threads.
GlyphorLibrary* replacement = nullptr;
}  // namespace

GlyphorLibrary& Glyphor() {
  // Looked at on each call, and before the static below, so the own binding is not even built
  // while only a replacement is used.
  if (replacement != nullptr) return *replacement;
  static GlyphorLibrary library;
  return library;
}

// The former pointer is saved before it is overwritten, which lets scopes nest: with B set inside
// A, the end of B brings A back, and the end of A brings back null. The library must outlive the
// scope, as only its address is kept.
ScopedGlyphor::ScopedGlyphor(GlyphorLibrary& library) : previous_(replacement) {
  replacement = &library;
}

// Scopes have to end in the reverse order of their making, or an older pointer would come back
// into force.
ScopedGlyphor::~ScopedGlyphor() {
  replacement = previous_;
}

}  // namespace platform
