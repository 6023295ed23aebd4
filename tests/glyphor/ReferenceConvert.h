/*
 * Converts a picture to character codes, colours and palette indexes by direct calculation,
 * reading the calibration's tables but not its character or colour cache. ReferenceConvert splits
 * the pixels into three channel planes, and MapPlane applies levels and contrast to each unless
 * UnitGains finds nothing to stretch in all three. Then, cell by cell, it picks the nearest
 * palette colour, if colours are in use, and the glyph whose greys are nearest to the cell's. The
 * mapping must be finished before the first cell, since it depends on statistics of the whole
 * plane.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/glyphor/State.h"
#include "libs/glyphor/glyphor.h"
#include "libs/pixelrules/PixelRules.h"

// A conversion without caches, for the tests to compare with and the benchmark to time.
namespace glyphortest {

using pixelrules::Rgb;

// The conversion's steps written out plainly: whole planes, every search done afresh.
struct Reference {
  // One entry per cell, row by row. The index and colour stay 0 when colours are off or the
  // palette is empty.
  std::vector<int32_t> indexes, colours, chars;
};

// Values must be 0 to 255, because they index the histogram, and count must be the plane's size
// and not zero, because the mean is divided by it.
inline std::vector<int32_t> MapPlane(std::vector<int32_t> plane, const glyphor_convert_params& p, int64_t count) {
  pixelrules::Histogram histogram{};
  int64_t sum = 0;
  for (int32_t x : plane) {
    ++histogram[static_cast<size_t>(x)];
    sum += x;
  }
  const pixelrules::AutoLevels a =
      pixelrules::ComputeAutoLevels(p.d_low_fraction, p.d_high_fraction, p.d_max_gain, count, histogram);
  const double mean = static_cast<double>(sum) / count;
  // The mean goes through the same two-slope line as the pixels, so that contrast turns about the
  // mean after levelling.
  const double mappedMean = std::clamp((mean - a.mid) * (mean < a.mid ? a.gainBelow : a.gainAbove) + a.mid, 0.0, 255.0);
  for (int32_t& x : plane) {
    const double y = (x - a.mid) * (x < a.mid ? a.gainBelow : a.gainAbove) + a.mid;
    // With a mapped mean of 100 and a contrast of 1.5, a value of 120 becomes 20 x 1.5 + 100 =
    // 130.
    const double z = (y - mappedMean) * p.d_contrast + mappedMean;
    x = std::clamp(static_cast<int32_t>(z), 0, 255);
  }
  return plane;
}

inline bool UnitGains(const std::vector<int32_t>& plane, const glyphor_convert_params& p, int64_t count) {
  pixelrules::Histogram histogram{};
  for (int32_t x : plane) ++histogram[static_cast<size_t>(x)];
  const pixelrules::AutoLevels a =
      pixelrules::ComputeAutoLevels(p.d_low_fraction, p.d_high_fraction, p.d_max_gain, count, histogram);
  return a.gainBelow == 1 && a.gainAbove == 1;
}

// Expects l_width to be 3 x l_columns, l_height to be 5 x l_rows, and at least one glyph in the
// calibration.
inline Reference ReferenceConvert(const glyphor::Calibration& cal, const glyphor_convert_params& p) {
  const int64_t count = static_cast<int64_t>(p.l_width) * p.l_height;
  std::vector<int32_t> planes[3];
  for (int64_t i = 0; i < count; ++i) {
    const Rgb c = pixelrules::SplitColour(p.pl_pixels[i]);
    planes[0].push_back(c.r);
    planes[1].push_back(c.g);
    planes[2].push_back(c.b);
  }
  if (p.d_low_fraction > 1e-9 || p.d_high_fraction > 1e-9 || p.d_contrast > 1e-9) {
    // One plane with other gains is enough to map all three. If all gains are 1, the contrast step
    // is skipped too.
    if (!(UnitGains(planes[0], p, count) && UnitGains(planes[1], p, count) && UnitGains(planes[2], p, count))) {
      for (auto& plane : planes) plane = MapPlane(plane, p, count);
    }
  }
  Reference out;
  for (int32_t r = 0; r < p.l_rows; ++r) {
    for (int32_t c = 0; c < p.l_columns; ++c) {
      std::vector<Rgb> px;
      for (int32_t i = 0; i < 5; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
          const size_t at = static_cast<size_t>((5 * r + i) * p.l_width + 3 * c + j);
          px.push_back({planes[0][at], planes[1][at], planes[2][at]});
        }
      }
      int32_t m = 0, index = 0, colour = 0;
      if (p.l_use_colours != 0 && cal.palette._l_ref_color_num > 0) {
        int32_t sr = 0, sg = 0, sb = 0, n = 0;
        for (const Rgb& x : px) {
          if (x.r < 240 || x.g < 240 || x.b < 240) sr += x.r, sg += x.g, sb += x.b, ++n;
        }
        // A cell with only near-white pixels counts none; dividing by 1 then gives a black mean
        // instead of a division by zero.
        n = std::max(n, 1);
        int32_t mr = sr / n, mg = sg / n, mb = sb / n;
        // A nearly grey mean is taken as black: 100, 95, 92 differs by 8 + 5 = 13.
        if (std::abs(mr - mb) + std::abs(mr - mg) < 15) mr = mg = mb = 0;
        int32_t best = -1;
        for (int32_t i = 0; i < cal.palette._l_ref_color_num; ++i) {
          const double pr = cal.palette._pl_ref_red[i], pg = cal.palette._pl_ref_green[i],
                       pb = cal.palette._pl_ref_blue[i];
          const double rmean = (pr + mr) * 0.5;
          const int32_t d = static_cast<int32_t>((pr - mr) * (pr - mr) * (rmean / 256 + 2) + (pg - mg) * (pg - mg) * 4 +
                                                 (pb - mb) * (pb - mb) * ((255 - rmean) / 256 + 2));
          // The first entry always sets the start value, and the strict comparison leaves ties
          // with the lower index.
          if (i == 0 || d < best) best = d, index = i;
        }
        colour = cal.palette._pl_ref_colors[index];
        m = cal.palette._pc_ref_grey[index];
      }
      int32_t code = 0;
      // Squeezes greys into the range above the floor. With floor 150 and m = 0, cc is 105 / 255
      // and jj is -364, so grey 0 becomes 149 and grey 255 becomes 254.
      const double cc = (255 - p.d_grey_floor) / (255 - m);
      const int32_t jj = m == 255 ? 255 : m - static_cast<int32_t>(p.d_grey_floor / cc);
      // At 254 or above the search is skipped and the code stays 0.
      if (jj < 254) {
        int32_t bestGlyph = 0, best = -1;
        for (int32_t g = 0; g < cal.glyphs._l_refchars_num; ++g) {
          int32_t d = 0;
          for (int32_t k = 0; k < 15; ++k) {
            const int32_t grey = pixelrules::TruncatedGrey(px[k]);
            const int32_t v = std::clamp(static_cast<int32_t>((grey - jj) * cc), 0, 255);
            const int32_t level = cal.levels._ppc_div_index[k][v];
            // The cell's grey is first reduced to its level's value, so all greys within one level
            // match the same glyph.
            const int32_t diff = cal.glyphs._ppc_refchars_xgrey[g][k] - cal.levels._ppc_div_value[k][level];
            d += diff * diff;
          }
          if (g == 0 || d < best) best = d, bestGlyph = g;
        }
        code = cal.glyphs._pc_refchars[bestGlyph];
      }
      out.indexes.push_back(index);
      out.colours.push_back(colour);
      out.chars.push_back(code);
    }
  }
  return out;
}

}  // namespace glyphortest
