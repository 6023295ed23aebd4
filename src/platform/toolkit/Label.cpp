/*
 * Keeps a label's size in step with its text while auto-size is on. Changes of caption, font and
 * auto-size meet in FitToText, which measures the caption as shown, without access-key marks. The
 * two functions at the end strip and double "&".
 */
#include "platform/toolkit/Label.h"

#include "platform/surface/TextMetrics.h"
#include "platform/toolkit/Units.h"

namespace tk {

Label::Label(Control* parent, std::string name) : Control(parent, std::move(name)) {
  SetTabStop(false);
}

void Label::SetCaption(const std::string& caption) {
  if (!Store(caption_, caption, Aspect::Text)) return;
  // Fitted before Change is raised, so a handler reads the new size.
  if (autoSize_) FitToText();
  Raise(Change);
}

void Label::SetAutoSize(bool on) {
  if (Store(autoSize_, on, Aspect::Look) && on) FitToText();
}

void Label::FontChanged() {
  if (autoSize_) FitToText();
}

void Label::FitToText() {
  std::string shown = CaptionWithoutAccessKeys(caption_);
  // An empty caption is measured as a space, which keeps it one line high.
  TextExtent extent = MeasureText(Font(), shown.empty() ? " " : shown, LayoutDpi());
  int border = borderStyle_ != 0 ? 2 : 0;
  if (!wordWrap_) SetWidth((std::ceil(extent.width) + 2 * border) * TwipsPerPixelX());
  SetHeight((std::ceil(extent.height) + 2 * border) * TwipsPerPixelY());
}

void Label::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  // Unchecked cast: `other` must be a Label.
  const auto& o = static_cast<const Label&>(other);
  caption_ = o.caption_;
  autoSize_ = o.autoSize_;
  backStyle_ = o.backStyle_;
  borderStyle_ = o.borderStyle_;
  alignment_ = o.alignment_;
  wordWrap_ = o.wordWrap_;
}

std::string CaptionWithoutAccessKeys(const std::string& caption) {
  std::string shown;
  for (size_t i = 0; i < caption.size(); ++i) {
    // The character after "&" is copied unexamined: "A&&B" gives "A&B".
    if (caption[i] == '&' && i + 1 < caption.size())
      ++i;
    else if (caption[i] == '&')
      continue;
    shown += caption[i];
  }
  return shown;
}

std::string EscapeAccessKeys(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    escaped += c;
    if (c == '&') escaped += '&';
  }
  return escaped;
}

}  // namespace tk
