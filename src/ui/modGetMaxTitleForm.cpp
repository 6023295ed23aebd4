#include "ui/modGetMaxTitleForm.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/toolkit/Screen.h"

namespace modGetMaxTitleForm {
namespace {

// Where each character of a UTF-8 text begins, and the text's end.
std::vector<size_t> CharacterStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

int32_t ToInt32(double value) {
  return static_cast<int32_t>(std::clamp(std::nearbyint(value), -2147483648.0, 2147483647.0));
}

}  // namespace

std::optional<tk::FontSpec> GetNonClientFont(const tk::Form& /*form: every form shares the screen's dpi*/, bool message,
                                             double maxSize) {
  const tk::DesktopMetrics metrics = tk::Screen::Metrics();
  if (metrics.CaptionHeight == 0) return std::nullopt;
  const tk::SystemFont& system = message ? metrics.MessageFont : metrics.CaptionFont;
  tk::FontSpec font;
  font.Charset = system.Charset;
  font.Weight = system.Weight;
  font.Name = system.Name;
  font.Strikethrough = system.Strikethrough;
  font.Underline = system.Underline;
  font.Italic = system.Italic;
  font.Bold = system.Weight == 700;
  font.Size = system.PointSize > 0 ? system.PointSize : system.PixelSize * 72.0 / tk::Screen::LogPixelsY();
  if (!(font.Size > 0)) return std::nullopt;  // a font without a size tells nothing either
  if (font.Size > maxSize) font.Size = maxSize;
  return font;
}

int32_t GetMaxTitleForm(tk::Form& form) {
  if (std::optional<tk::FontSpec> font = GetNonClientFont(form, false, 1000)) form.SetFont(*font);
  const tk::DesktopMetrics metrics = tk::Screen::Metrics();
  if (metrics.CaptionHeight <= 0) return kNoTitleLimit;
  const double tpp = tk::Screen::TwipsPerPixelX();
  const double reserved =
      std::nearbyint(metrics.CaptionButtonWidth * tpp) + std::nearbyint(3.0 * metrics.CaptionHeight * tpp) + 200;
  return ToInt32(form.ScaleWidth() - reserved);
}

std::string FitFormTitle(const tk::Form& form, int32_t room, const std::string& name, const std::string& middle,
                         const std::string& suffix, const std::string& altSuffix) {
  double left = std::nearbyint(room - form.TextWidth(middle));
  left = std::nearbyint(left - std::max(form.TextWidth(suffix), form.TextWidth(altSuffix)));
  if (left <= 0) return middle + suffix;
  if (form.TextWidth(name) <= left) return name + middle + suffix;
  // The longest beginning that fits with "..", found by halving: widths grow with the length,
  // and a very long name must not be measured once per character.
  const std::vector<size_t> starts = CharacterStarts(name);
  auto fits = [&](size_t characters) { return form.TextWidth(name.substr(0, starts[characters]) + "..") <= left; };
  size_t low = 0, high = starts.size() - 1;  // the whole name does not fit
  while (low + 1 < high) {
    const size_t mid = low + (high - low) / 2;
    (fits(mid) ? low : high) = mid;
  }
  return name.substr(0, starts[low]) + ".." + middle + suffix;
}

}  // namespace modGetMaxTitleForm
