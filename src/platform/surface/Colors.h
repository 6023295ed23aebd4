#pragma once

#include <cstdint>

// Window colours are 0x00BBGGRR; 0x800000nn stands for system colour n.
namespace tk {

enum SystemColors : uint32_t {
  vbScrollBars = 0x80000000,
  vbDesktop = 0x80000001,
  vbActiveTitleBar = 0x80000002,
  vbInactiveTitleBar = 0x80000003,
  vbMenuBar = 0x80000004,
  vbWindowBackground = 0x80000005,
  vbWindowFrame = 0x80000006,
  vbMenuText = 0x80000007,
  vbWindowText = 0x80000008,
  vbTitleBarText = 0x80000009,
  vbActiveBorder = 0x8000000A,
  vbInactiveBorder = 0x8000000B,
  vbApplicationWorkspace = 0x8000000C,
  vbHighlight = 0x8000000D,
  vbHighlightText = 0x8000000E,
  vbButtonFace = 0x8000000F,
  vbButtonShadow = 0x80000010,
  vbGrayText = 0x80000011,
  vbButtonText = 0x80000012,
  vbInactiveCaptionText = 0x80000013,
  vb3DHighlight = 0x80000014,
  vb3DDKShadow = 0x80000015,
  vb3DLight = 0x80000016,
  vbInfoText = 0x80000017,
  vbInfoBackground = 0x80000018,
};

constexpr uint32_t RGB(int r, int g, int b) {
  return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
         (static_cast<uint32_t>(b & 0xFF) << 16);
}

inline bool IsSystemColor(uint32_t color) {
  return (color & 0xFF000000u) == 0x80000000u;
}

// The colour of system colour index n (GetSysColor), 0x00BBGGRR. Taken from the desktop's palette
// when a display is in use, else the classic defaults.
uint32_t GetSysColor(int index);

// A window colour with system colours resolved (OleTranslateColor); other values pass unchanged
// with the top byte cleared.
uint32_t TranslateColor(uint32_t color);

// A window colour as a pixel of a surface (0x00RRGGBB), system colours resolved.
uint32_t PixelOfColor(uint32_t color);

// Tests and the palette reader replace single entries; index outside 0..30 is ignored.
void SetSysColor(int index, uint32_t bgr);
void ResetSysColors();

}  // namespace tk
