// Writes frames of the page-turn kernels side by side, for a person to look at:
// transition_strips <folder> writes crossfade.png (0.25, 0.5, 0.75 of the way from one page to
// another), pixelate.png (blocks 4, 16 and 32) and whirlpool.png (0.25, 0.5 and 0.75 of the way in).
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "libs/tintrel/tintrel.h"

namespace {

constexpr int32_t kWidth = 320, kHeight = 240, kGap = 6;
constexpr int32_t kGapColour = 0x808080;

using Frame = std::vector<int32_t>;

// A page: a coloured ground in bands, framed panels and rows of "text" bars.
Frame Page(int32_t ground, int32_t panel, int32_t ink) {
  Frame page(static_cast<size_t>(kWidth) * kHeight);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      int32_t v = ((x / 40 + y / 40) % 2 == 0) ? ground : ground ^ 0x101010;
      const bool inPanel = (x >= 20 && x < 150 && y >= 20 && y < 130) || (x >= 170 && x < 300 && y >= 20 && y < 220);
      if (inPanel) v = panel;
      const bool frame =
          inPanel && (x == 20 || x == 149 || x == 170 || x == 299 || y == 20 || y == 129 || (x >= 170 && (y == 219)));
      if (frame) v = ink;
      if (x >= 30 && x < 140 && y >= 150 && y < 220 && (y - 150) % 12 < 5 && (x * 7 + y) % 50 < 44) v = ink;
      page[static_cast<size_t>(y) * kWidth + x] = v;
    }
  return page;
}

// The frames in one row with a grey gap between them, written as a PNG file.
bool WriteStrip(const std::vector<Frame>& frames, const std::string& path) {
  const int32_t n = static_cast<int32_t>(frames.size());
  QImage strip(n * kWidth + (n + 1) * kGap, kHeight + 2 * kGap, QImage::Format_RGB32);
  strip.fill(0xFF000000u | kGapColour);
  for (int32_t f = 0; f < n; ++f)
    for (int32_t y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(strip.scanLine(kGap + y)) + kGap + f * (kWidth + kGap);
      for (int32_t x = 0; x < kWidth; ++x)
        row[x] =
            0xFF000000u | static_cast<uint32_t>(frames[static_cast<size_t>(f)][static_cast<size_t>(y) * kWidth + x]);
    }
  return strip.save(QString::fromStdString(path), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: transition_strips <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const Frame leaving = Page(0xF0E6D2, 0x6FA8DC, 0x202020);
  const Frame arriving = Page(0x2B3A55, 0xE06666, 0xF5F5F5);
  const size_t n = leaving.size();
  const int32_t count = static_cast<int32_t>(n);

  std::vector<Frame> fades, blocks, whirls;
  for (const double x : {0.25, 0.5, 0.75}) {
    Frame out(n);
    tintrel_Swapping(TINTREL_GUARD, x, count, leaving.data(), arriving.data(), out.data());
    fades.push_back(out);
  }
  for (const int32_t block : {4, 16, 32}) {
    Frame out(n);
    tintrel_Pixelate(TINTREL_GUARD, block, kWidth, kHeight, arriving.data(), out.data());
    blocks.push_back(out);
  }
  std::vector<double> radius(n), angle(n);
  tintrel_ComputeModuleAndAngle(kWidth, kHeight, radius.data(), angle.data());
  std::vector<int32_t> mask(n);
  for (const double x : {0.25, 0.5, 0.75}) {
    Frame out(n);
    tintrel_Desaguelate(TINTREL_GUARD, x, 2, 1, kWidth, kHeight, 0x000000, radius.data(), angle.data(), arriving.data(),
                        out.data(), mask.data());
    whirls.push_back(out);
  }
  const bool written = WriteStrip(fades, folder + "/crossfade.png") && WriteStrip(blocks, folder + "/pixelate.png") &&
                       WriteStrip(whirls, folder + "/whirlpool.png");
  if (!written) std::fprintf(stderr, "transition_strips: cannot write into %s\n", folder.c_str());
  return written ? 0 : 1;
}
