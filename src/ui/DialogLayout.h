#pragma once

#include "platform/surface/Font.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Form.h"

// The program's dialogs are laid out in pixels of the 96-dpi screen they were drawn for; the
// toolkit keeps twips, 15 to such a pixel.
namespace ui {

inline constexpr double kDesignPixel = 15;

inline void PlaceInPixels(tk::Control& control, int x, int y, int width, int height) {
  control.SetLeft(x * kDesignPixel);
  control.SetTop(y * kDesignPixel);
  control.SetWidth(width * kDesignPixel);
  control.SetHeight(height * kDesignPixel);
}

// A font by its family, size in points, weight (bold or not) and character set.
inline tk::FontSpec MakeFont(const char* name, double size, bool bold = false, int charset = 0) {
  tk::FontSpec font;
  font.Name = name;
  font.Size = size;
  font.Bold = bold;
  font.Weight = bold ? 700 : 400;
  font.Charset = charset;
  return font;
}

// What the program's fixed dialogs share from their making: a fixed border, no close box, no minimise or
// maximise button, keys seen by the window before its controls, centred on the owner.
inline void SetFixedDialogStyle(tk::Form& dialog, int borderStyle = tk::vbFixedSingle) {
  dialog.SetBorderStyle(borderStyle);
  dialog.SetControlBox(false);
  dialog.SetMinButton(false);
  dialog.SetMaxButton(false);
  dialog.SetKeyPreview(true);
  dialog.SetStartUpPosition(tk::vbStartUpOwner);
}

}  // namespace ui
