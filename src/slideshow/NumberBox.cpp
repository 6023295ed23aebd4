#include "slideshow/NumberBox.h"

#include "core/modMainStart.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TextBox.h"
#include "platform/win32/LocaleInfo.h"

namespace slideshow {
namespace {}  // namespace

std::string NumberBoxText(double value) {
  std::string text = modMainStart::FileNumberText(value);
  const size_t point = text.find('.');
  // A separator the boxes cannot read back (Arabic's, for one) leaves the ".".
  if (point != std::string::npos && platform::UserDecimalSeparator() == ",") text[point] = ',';
  return text;
}

void FilterNumberBoxKey(const tk::TextBox& box, int maxTyped, int& KeyAscii) {
  if (KeyAscii == tk::vk::kBackspace || KeyAscii == tk::vk::kEnter) return;
  const bool numeral = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '.' || KeyAscii == ',';
  // The typed character replaces the selection.
  if (!numeral || tk::CharCount(box.Text()) - box.SelLength() >= maxTyped) KeyAscii = 0;
}

}  // namespace slideshow
