/*
 * Gives text boxes the look of links and runs an action when they are clicked, with one cursor
 * shared by them all.
 */
#include "dialogs/LinkFields.h"

namespace dialogs {
namespace {

constexpr uint32_t kLinkBlue = tk::RGB(0, 0, 255);

}  // namespace

const tk::CursorRef& LinkCursor() {
  static const tk::CursorRef cursor = tk::MakeCursor("LinkCursor", tk::CursorShape::PointingHand);
  return cursor;
}

void ShowLinkCursor(tk::Control& control) {
  control.SetMouseIcon(LinkCursor());
  control.SetMousePointer(tk::vbCustom);
}

void MakeLinkField(tk::TextBox& field, bool underlined) {
  field.SetLocked(true);
  field.SetBorderStyle(0);
  field.SetBackColor(tk::vbButtonFace);
  field.SetForeColor(kLinkBlue);
  // The field's own font is changed and put back, so its other properties stay.
  tk::FontSpec font = field.Font();
  font.Bold = true;
  font.Underline = underlined;
  field.SetFont(font);
  ShowLinkCursor(field);
}

void OnLinkClick(tk::TextBox& field, std::function<void()> open) {
  // The handler refers to the field and replaces any earlier MouseUp handler.
  field.MouseUp = [&field, open = std::move(open)](int button, int /*shift*/, double /*x*/, double /*y*/) {
    if (button == tk::vbLeftButton && field.SelLength() == 0) open();
  };
}

}  // namespace dialogs
