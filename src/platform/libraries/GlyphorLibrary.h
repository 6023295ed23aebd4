#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "libs/glyphor/glyphor.h"
#include "platform/libraries/SharedLibrary.h"

namespace platform {

// The program's binding of the ASCII-art library. Each call returns nullopt when the library or
// that function is missing. Buffers stay the caller's (see glyphor.h).
class GlyphorLibrary {
 public:
  static constexpr const char* kFileName = "libglyphor.so";

  GlyphorLibrary();  // the program folder first, then the default search path
  GlyphorLibrary(std::string fileName, std::string firstFolder);

  bool IsMissing() { return library_.IsMissing(); }
  std::string LoadedPath() { return library_.LoadedPath(); }
  std::string Problem() { return library_.Problem(); }

  std::optional<int32_t> TestLibrary();
  std::optional<int32_t> GetVersion();
  std::optional<int32_t> Unload();
  std::optional<int32_t> ComputeRescaleAndConvertSize(int32_t width, int32_t height, int32_t firstLimit,
                                                      int32_t secondLimit, int32_t cellWidth, int32_t cellHeight,
                                                      int32_t* samplingWidth, int32_t* samplingHeight, int32_t* columns,
                                                      int32_t* rows);
  std::optional<int32_t> CalibrationStart(const int32_t* numDiv, const int32_t* offsetDiv, int32_t refcharsNum,
                                          int32_t refColorNum, const int32_t* refColors, int32_t invertedColours);
  std::optional<int32_t> CalibrateDefaultChars(const int32_t* numDiv, const int32_t* offsetDiv, int32_t refColorNum,
                                               const int32_t* refColors, int32_t invertedColours);
  std::optional<int32_t> Convert(const glyphor_convert_params& params);
  std::optional<int32_t> ForceCharCalibration();
  std::optional<int32_t> ForceColourCalibration();
  std::optional<double> GetCharCacheCoverage();
  std::optional<int32_t> GetUsedChars(int32_t count, const int32_t* codes, int32_t* flags);
  std::optional<int32_t> WriteCharCalibrationToFile(const char* path);

 private:
  SharedLibrary library_;
  LibraryFunction<decltype(glyphor_TestLibrary)> testLibrary_{library_, "glyphor_TestLibrary"};
  LibraryFunction<decltype(glyphor_GetVersion)> getVersion_{library_, "glyphor_GetVersion"};
  LibraryFunction<decltype(glyphor_Unload)> unload_{library_, "glyphor_Unload"};
  LibraryFunction<decltype(glyphor_ComputeRescaleAndConvertSize)> computeRescaleAndConvertSize_{
      library_, "glyphor_ComputeRescaleAndConvertSize"};
  LibraryFunction<decltype(glyphor_CalibrationStart)> calibrationStart_{library_, "glyphor_CalibrationStart"};
  LibraryFunction<decltype(glyphor_CalibrateDefaultChars)> calibrateDefaultChars_{library_,
                                                                                  "glyphor_CalibrateDefaultChars"};
  LibraryFunction<decltype(glyphor_Convert)> convert_{library_, "glyphor_Convert"};
  LibraryFunction<decltype(glyphor_ForceCharCalibration)> forceCharCalibration_{library_,
                                                                                "glyphor_ForceCharCalibration"};
  LibraryFunction<decltype(glyphor_ForceColourCalibration)> forceColourCalibration_{library_,
                                                                                    "glyphor_ForceColourCalibration"};
  LibraryFunction<decltype(glyphor_GetCharCacheCoverage)> getCharCacheCoverage_{library_,
                                                                                "glyphor_GetCharCacheCoverage"};
  LibraryFunction<decltype(glyphor_GetUsedChars)> getUsedChars_{library_, "glyphor_GetUsedChars"};
  LibraryFunction<decltype(glyphor_WriteCharCalibrationToFile)> writeCharCalibrationToFile_{
      library_, "glyphor_WriteCharCalibrationToFile"};
};

// The binding in force: the process's own, made when first asked for and kept for the whole run
// (the library is loaded once, so the process has one glyphor state), unless a ScopedGlyphor has
// put another in its place.
GlyphorLibrary& Glyphor();

// Puts another binding in force for as long as it lives (tests: a stand-in library, or a missing
// one). Not for use while other threads call the library.
class ScopedGlyphor {
 public:
  explicit ScopedGlyphor(GlyphorLibrary& library);
  ~ScopedGlyphor();
  ScopedGlyphor(const ScopedGlyphor&) = delete;
  ScopedGlyphor& operator=(const ScopedGlyphor&) = delete;

 private:
  GlyphorLibrary* previous_;
};

}  // namespace platform
