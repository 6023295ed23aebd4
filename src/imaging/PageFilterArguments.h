#pragma once

#include <cstdint>
#include <string>

#include "core/OpenModes.h"

// The page filters' settings turned into the filter library's arguments: plain arithmetic over
// the settings' texts and the page's size, so every table row can be checked without a window.
namespace modVisualFunctions {

// The texts of the filter window's settings and the palette it chose.
struct FilterSettings {
  std::string levels = "0";      // auto-levels, "0" to "3"
  std::string contrast = "0";    // "0" to "3"
  std::string smoothing = "5";   // "0" to "4" sharpen, "5" none, "6" to "10" blur
  std::string brightness = "5";  // "0" to "10", "5" neutral
  std::string saturation = "5";  // "0" to "10", "5" neutral
  uint8_t paletteMode = 0;       // 0 colours, 1 grey, 2 black and white
};

// The settings in force: the configuration's texts and the core's palette.
FilterSettings CurrentFilterSettings();

struct SmoothingArguments {
  int32_t mode = 0;  // 1 or more blurs, 0 sharpens
  int32_t radius = 0;
  double weight = 0;
};

struct FilterArguments {
  double levelsFraction = 0;  // clipped at each end of every channel
  double maxGain = 1.0;
  double strength = 1.0;   // contrast
  int32_t brightness = 0;  // -50 to +50
  double saturation = 0;   // -1.0 (grey) to +1.25
  bool smoothing = false;  // the smoothing setting is not "5"
  SmoothingArguments smooth;
  uint8_t paletteMode = 0;
  // Levels, contrast or brightness differ from neutral: the fused normalisation runs.
  bool toneChanged = false;
  // Everything neutral: no colour work is wanted at all.
  bool neutral = true;
};

FilterArguments FilterArgumentsOf(const FilterSettings& settings);

struct CropArguments {
  float k = 1;  // the long-page divisor
  double startFraction = 0, stepFraction = 0, shortSideFraction = 0, longSideFraction = 0;
  int32_t marginKept = 0;
  int32_t extraAttempts = 10;
  int32_t blocksNeeded = 4;
  double threshold = 1500.0;
  int32_t referenceFactor = 3;
};

// The margin search for a width x height page: long pages search narrower bands (the divisor k,
// in single precision, at most 10); the automatic background keeps 2 pixels of margin.
CropArguments CropArgumentsFor(int32_t width, int32_t height, bool autoBackground);

// A comic archive: an archive (OpenModes::Archive) whose container path ends, in any letter case, with
// cbr, cba, cbz, cbt or cb7; plain zip, rar, 7z, ace and tar archives are not comics.
bool IsComicArchive(modMainStart::OpenModes openMode, const std::string& containerPath);
// The same for the document in force.
bool IsComicArchiveOpen();

// Margin cropping wanted: "1" for every document, "2" only while a comic archive is open.
bool MarginCropWanted(const std::string& setting, modMainStart::OpenModes openMode, const std::string& containerPath);
// The same for the settings and the document in force.
bool MarginCropWanted();

// Whether pages written again (extracted, put in a created archive) have an improvement to take:
// colour normalisation is on (86), margin cropping is wanted for `containerPath`, or the ASCII-art
// view is on (`asciiView`).
bool ImprovementWanted(const std::string& containerPath, bool asciiView);

}  // namespace modVisualFunctions
