// Callers on several threads: every call waits for the one before, and the state is never seen
// half built.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

#include "glyphor/ProgramLevels.h"
#include "libs/glyphor/State.h"
#include "libs/glyphor/glyphor.h"

namespace {

using namespace glyphortest;
using glyphor::Calibration;

// Empty, or a calibration whose tables all agree with each other.
void ExpectWhole(const Calibration* c) {
  // An unloaded library is a valid state, so there is nothing to compare.
  if (c == nullptr) return;
  const int32_t glyphs = c->glyphs._l_refchars_num;
  // The test below calibrates with either the default glyphs, 97 of them, or a request for 5.
  EXPECT_TRUE(glyphs == 97 || glyphs == 5) << glyphs;
  EXPECT_EQ(c->glyphs._ppc_refchars_xgrey.size(), static_cast<size_t>(glyphs));
  EXPECT_EQ(c->glyphs._pc_refchars.size(), static_cast<size_t>(glyphs));
  // The character cache has one entry per combination of levels: 3^7 x 4^8 for the program's
  // levels, 2^15 = 32768 for the other calibration.
  size_t product = 1;
  for (int32_t k = 0; k < glyphor::kSubCells; ++k) {
    product *= static_cast<size_t>(c->levels._pl_num_div[k]);
    EXPECT_EQ(c->levels._ppc_div_value[k].size(), static_cast<size_t>(c->levels._pl_num_div[k]));
  }
  EXPECT_EQ(c->_pc_char_cache.Size(), product);
  // One entry for each 24-bit colour, 2^24, whatever the palette.
  EXPECT_EQ(c->_pc_colour_cache.Size(), size_t{16777216});
  EXPECT_EQ(c->palette._pl_ref_colors.size(), static_cast<size_t>(c->palette._l_ref_color_num));
  EXPECT_EQ(c->palette._pc_ref_grey.size(), static_cast<size_t>(c->palette._l_ref_color_num));
}

TEST(GlyphorThreads, CalibrateUnloadAndRescaleFromFourThreads) {
  constexpr int32_t kRounds = 25;
  const Levels program = ProgramLevels();
  // Differs from the program's calibration in level counts, glyph count and palette size, so
  // tables mixed from both would fail ExpectWhole.
  const Levels other = UniformLevels(2, 40);
  const std::vector<int32_t> palette = ProgramPalette();
  std::vector<std::thread> threads;
  for (int32_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int32_t round = 0; round < kRounds; ++round) {
        // The thread number shifts the sequence, so in any one round the four threads each make a
        // different call.
        switch ((t + round) % 4) {
          case 0:
            EXPECT_EQ(glyphor_CalibrateDefaultChars(program.numDiv, program.offsetDiv, 13, palette.data(), 1), 1);
            break;
          case 1:
            EXPECT_EQ(glyphor_CalibrationStart(other.numDiv, other.offsetDiv, 5, 3, palette.data(), 0), 1);
            break;
          case 2:
            EXPECT_EQ(glyphor_Unload(), 1);
            break;
          default: {
            std::array<int32_t, 4> out{};
            EXPECT_EQ(
                glyphor_ComputeRescaleAndConvertSize(800, 1200, 640, 480, 8, 16, &out[0], &out[1], &out[2], &out[3]),
                1);
            EXPECT_EQ(out, (std::array<int32_t, 4>{240, 300, 80, 60}));
          }
        }
        // Another thread may have replaced the state since the call above, so this checks only
        // that the tables agree, not whose calibration it is.
        glyphor::TheState().Inspect(ExpectWhole);
      }
    });
  }
  // The threads use the levels and the palette by reference, so they must end before this function
  // does.
  for (std::thread& thread : threads) thread.join();
  glyphor::TheState().Inspect(ExpectWhole);
}

}  // namespace
