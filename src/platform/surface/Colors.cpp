/*
 * Holds one table of system colours for the whole process and resolves colour values through it,
 * either to plain colours with red in the low byte or to pixels with blue there. Changes show in
 * the next lookup, and the table has no lock.
 */
#include "platform/surface/Colors.h"

#include <array>

namespace tk {
namespace {

constexpr int kSysColorCount = 31;

// The classic desktop scheme: what a machine without a palette of its own shows.
constexpr std::array<uint32_t, kSysColorCount> kClassic = {
    RGB(200, 200, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(49, 106, 197),
    RGB(236, 233, 216)};

std::array<uint32_t, kSysColorCount> table = kClassic;

}  // namespace

// An index outside 0 to 30 gives 0, which is black.
uint32_t GetSysColor(int index) {
  return index >= 0 && index < kSysColorCount ? table[index] : 0;
}

// A system colour carries its table index in the low byte; from other values the top byte is
// dropped.
uint32_t TranslateColor(uint32_t color) {
  if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  return color & 0x00FFFFFFu;
}

// Swaps red and blue: 0x006A240A becomes 0x000A246A, with green staying in the middle.
uint32_t PixelOfColor(uint32_t color) {
  uint32_t bgr = TranslateColor(color);
  return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

void SetSysColor(int index, uint32_t bgr) {
  if (index >= 0 && index < kSysColorCount) table[index] = bgr & 0x00FFFFFFu;
}

void ResetSysColors() {
  table = kClassic;
}

}  // namespace tk
