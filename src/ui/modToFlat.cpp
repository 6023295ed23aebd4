#include "ui/modToFlat.h"

#include <string_view>

#include "platform/toolkit/Label.h"
#include "platform/toolkit/Look.h"

namespace modToFlat {
namespace {

bool TakesFlatLook(const tk::Control& control) {
  const std::string_view kind = control.Kind();
  if (kind == "Label") return static_cast<const tk::Label&>(control).BorderStyle() == 1;
  for (std::string_view flat :
       {"TextBox", "PictureBox", "CheckBox", "OptionButton", "Image", "FileListBox", "DirListBox", "ListBox"}) {
    if (kind == flat) return true;
  }
  return false;
}

}  // namespace

void ToFlat(const std::vector<tk::Control*>& controls, int mode, std::intptr_t hwnd) {
  // Focus rectangles always show from the start here; standard buttons keep their own border.
  if (mode == 1) ShowFocusRects(hwnd);
  if (mode == 0) HideFocusRects(hwnd);
  for (tk::Control* control : controls) {
    if (control == nullptr || !TakesFlatLook(*control)) continue;
    // The colour read before is put back: the flat look must never change it.
    const uint32_t back = control->BackColor();
    control->SetAppearance(0);
    control->SetBackColor(back);
  }
}

void ShowFocusRects(std::intptr_t hwnd) {
  tk::SetFocusRectsHidden(hwnd, false);
}

void HideFocusRects(std::intptr_t hwnd) {
  tk::SetFocusRectsHidden(hwnd, true);
}

}  // namespace modToFlat
