// Golden outputs: three generated pictures converted with the program's calibration and
// parameters in its three modes. They guard that every machine gives the same codes and colours.
// GLYPHOR_UPDATE_GOLDEN=1 rewrites the files instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "glyphor/GlyphorFixtures.h"
#include "libs/glyphor/glyphor.h"

namespace {

using namespace glyphortest;

class GlyphorGolden : public UnloadsAfter {};

// The pixel size follows from 3 x 5 pixels per cell: 125 x 3 = 375 and 94 x 5 = 470. The pictures
// below have these sizes written into their formulas, so both must change together.
constexpr int32_t kColumns = 125;  // 375 x 470 pixels
constexpr int32_t kRows = 94;

// FlatPicture supplies the sizes and the storage; each pixel is then overwritten with the value
// for its position.
Picture Generate(const std::function<int32_t(int32_t, int32_t)>& pixel) {
  Picture p = FlatPicture(kColumns, kRows, 0);
  const int32_t width = kColumns * 3;
  for (size_t i = 0; i < p.pixels.size(); ++i) {
    // Pixels lie row by row, so index 376 in a picture 375 wide is x = 1, y = 1.
    p.pixels[i] = pixel(static_cast<int32_t>(i) % width, static_cast<int32_t>(i) / width);
  }
  return p;
}

Picture Gradients() {
  // The divisors are the largest x, y and x + y (374, 469 and 843), so each channel runs over the
  // full 0 to 255. Integer division keeps the values the same on every machine.
  return Generate([](int32_t x, int32_t y) { return Pack(x * 255 / 374, y * 255 / 469, (x + y) * 255 / 843); });
}

Picture ColourBars() {
  static const int32_t bars[] = {Pack(255, 255, 255), Pack(255, 255, 0), Pack(0, 255, 255), Pack(0, 255, 0),
                                 Pack(255, 0, 255),   Pack(255, 0, 0),   Pack(0, 0, 255),   Pack(0, 0, 0)};
  return Generate([](int32_t x, int32_t y) {
    if (y >= 320) {
      const int32_t g = x * 255 / 374;
      return Pack(g, g, g);
    }
    // Eight bars share 375 pixels: x = 46 gives 368 / 375 = 0, x = 47 gives 1, and the last pixel,
    // 374, gives 7.
    return bars[x * 8 / 375];
  });
}

Picture Disc() {
  return Generate([](int32_t x, int32_t y) {
    // Distance from the picture's centre in units of the radius, 160 pixels, so anything above 1
    // lies outside the disc.
    const double d = std::hypot(x - 187.5, y - 235.0) / 160.0;
    if (d > 1) return Pack(255, 255, 255);
    const int32_t shade = static_cast<int32_t>(255 * (1 - d * 0.8));
    return Pack(shade, shade * 3 / 5, 40);
  });
}

struct Mode {
  const char* name;
  bool colours;
  double floor;
};

// The buffer holds seven digits and the terminator. Width 1 is enough for a palette index, as 13
// colours end at index 12, written c.
std::string Hex(int32_t v, int width) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*x", width, v);
  return text;
}

// One line per row: the codes as two hex digits each, then, in colour, the palette indexes.
std::string Render(const Outputs& out, bool colours) {
  std::string text;
  for (int32_t r = 0; r < kRows; ++r) {
    for (int32_t c = 0; c < kColumns; ++c) text += Hex(out.chars[static_cast<size_t>(r * kColumns + c)], 2);
    if (colours) {
      text += ' ';
      for (int32_t c = 0; c < kColumns; ++c) text += Hex(out.indexes[static_cast<size_t>(r * kColumns + c)], 1);
    }
    text += '\n';
  }
  return text;
}

TEST_F(GlyphorGolden, ProgramModesOnGeneratedPictures) {
  const std::pair<const char*, Picture> pictures[] = {
      {"gradients", Gradients()}, {"bars", ColourBars()}, {"disc", Disc()}};
  const Mode modes[] = {{"black", false, 150}, {"colour", true, 150}, {"green", false, 200}};
  // Only the variable's presence counts, whatever its value.
  const bool update = std::getenv("GLYPHOR_UPDATE_GOLDEN") != nullptr;
  ASSERT_TRUE(CalibrateProgram());
  for (const auto& [pictureName, picture] : pictures) {
    for (const Mode& mode : modes) {
      const std::string name = std::string(pictureName) + "-" + mode.name;
      SCOPED_TRACE(name);
      Outputs out(static_cast<size_t>(kColumns * kRows));
      ASSERT_EQ(glyphor_Convert(ProgramParams(picture, out, mode.colours, mode.floor)), 1);
      const std::string text = Render(out, mode.colours);
      const std::string path = std::string(GLYPHOR_GOLDEN_DIR) + "/" + name + ".txt";
      if (update) {
        std::ofstream(path, std::ios::binary) << text;
        // An update run compares nothing.
        continue;
      }
      // Binary mode here and in the update keeps line ends unchanged, so the comparison is byte
      // for byte.
      std::ifstream in(path, std::ios::binary);
      ASSERT_TRUE(in) << path;
      std::stringstream golden;
      golden << in.rdbuf();
      EXPECT_EQ(text, golden.str());
    }
  }
}

}  // namespace
