#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "libs/glyphor/Caches.h"
#include "libs/glyphor/glyphor.h"

// The library's process-wide state: one calibration (or none) and its two caches, behind one
// lock. The exported functions are thin wrappers over this layer.
namespace glyphor {

constexpr int32_t kSubCells = GLYPHOR_SUBCELLS;
constexpr int32_t kGreys = 256;

using SubCellValues = std::array<int32_t, kSubCells>;
using GreyMap = std::array<uint8_t, kSubCells>;

// How finely each sub-cell tells greys apart.
struct LevelTables {
  SubCellValues _pl_num_div{};                                          // levels of each sub-cell
  std::array<std::vector<uint8_t>, kSubCells> _ppc_div_value;           // representative grey of each level
  std::array<std::array<uint8_t, kGreys>, kSubCells> _ppc_div_index{};  // level of each grey
  SubCellValues _pl_div_stride{};  // weights turning 15 levels into a character-cache index
};

struct GlyphTables {
  int32_t _l_refchars_num = 0;
  std::vector<GreyMap> _ppc_refchars_xgrey;  // 0 ink to 254 paper, per sub-cell
  std::vector<uint8_t> _pc_refchars;         // Windows-1252 codes
};

struct PaletteTables {
  int32_t _l_ref_color_num = 0;
  std::vector<int32_t> _pl_ref_colors;  // as the caller passed them
  std::vector<int32_t> _pl_ref_red;
  std::vector<int32_t> _pl_ref_green;
  std::vector<int32_t> _pl_ref_blue;
  std::vector<uint8_t> _pc_ref_grey;
};

struct Calibration {
  LevelTables levels;
  GlyphTables glyphs;
  PaletteTables palette;
  CharCache _pc_char_cache;
  ColourCache _pc_colour_cache;
};

// What a calibration is built from, as the caller passed it.
struct CalibrationRequest {
  const int32_t* numDiv = nullptr;
  const int32_t* offsetDiv = nullptr;
  int32_t refcharsNum = 0;
  int32_t refColorNum = 0;
  const int32_t* refColors = nullptr;
  int32_t invertedColours = 0;
};

class State {
 public:
  // Builds a calibration with blank glyphs and puts it in place of the current one; false, with
  // the current one kept, when the request is outside the limits or memory runs out.
  bool CalibrationStart(const CalibrationRequest& request);
  // The same with the built-in glyphs.
  bool CalibrateDefaultChars(const CalibrationRequest& request);
  void Unload();

  // Runs read(calibration) under the lock; the calibration is null in the empty state.
  template <typename Read>
  auto Inspect(Read read) const {
    std::lock_guard lock(mutex_);
    return read(static_cast<const Calibration*>(calibration_.get()));
  }
  // Runs change(calibration) under the lock, to fill the caches.
  template <typename Change>
  auto Update(Change change) {
    std::lock_guard lock(mutex_);
    return change(calibration_.get());
  }

 private:
  void Replace(std::unique_ptr<Calibration> calibration);

  mutable std::mutex mutex_;
  std::unique_ptr<Calibration> calibration_;
};

// The process's one state.
State& TheState();

}  // namespace glyphor
