/*
 * Keeps a text box's UTF-8 text and a selection counted in characters, turning character positions
 * into byte offsets where the text is cut. Writes from code and edits by the user both clamp the
 * selection before Change runs, so handlers see a valid one.
 */
#include "platform/toolkit/TextBox.h"

#include <algorithm>

#include "platform/surface/Colors.h"

namespace tk {

int CharCount(const std::string& utf8) {
  // Skips continuation bytes (10xxxxxx), so an "é" of two bytes counts once.
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

size_t ByteOffset(const std::string& utf8, int charIndex) {
  size_t i = 0;
  for (int seen = 0; i < utf8.size(); ++i) {
    if ((utf8[i] & 0xC0) != 0x80 && seen++ == charIndex) return i;
  }
  // An index at or past the end, or a negative one, gives the end of the text.
  return utf8.size();
}

TextBox::TextBox(Control* parent, std::string name) : Control(parent, std::move(name)) {
  SetBackColor(vbWindowBackground);
  SetForeColor(vbWindowText);
}

void TextBox::ClampSelection() {
  int count = CharCount(s_.text);
  s_.selStart = std::clamp(s_.selStart, 0, count);
  // Clamped after the start, which limits it: with 5 characters, start 3 and length 9 become 3 and
  // 2.
  s_.selLength = std::clamp(s_.selLength, 0, count - s_.selStart);
}

void TextBox::SetText(const std::string& text) {
  Touch();
  if (s_.text == text) return;
  s_.text = text;
  // Code that rewrites the text keeps the caret where it can.
  ClampSelection();
  Changed(Aspect::Text);
  Raise(Change);
}

void TextBox::SetSelStart(int start) {
  Touch();
  s_.selStart = start;
  s_.selLength = 0;
  ClampSelection();
  Changed(Aspect::Selection);
}

void TextBox::SetSelLength(int length) {
  Touch();
  s_.selLength = length;
  ClampSelection();
  Changed(Aspect::Selection);
}

std::string TextBox::SelText() const {
  Touch();
  size_t from = ByteOffset(s_.text, s_.selStart);
  size_t to = ByteOffset(s_.text, s_.selStart + s_.selLength);
  return s_.text.substr(from, to - from);
}

void TextBox::SetSelText(const std::string& text) {
  Touch();
  size_t from = ByteOffset(s_.text, s_.selStart);
  size_t to = ByteOffset(s_.text, s_.selStart + s_.selLength);
  std::string updated = s_.text.substr(0, from) + text + s_.text.substr(to);
  // Taken before SetText, which clamps the selection and runs Change. Replacing "bc" in "abcd"
  // with "XYZ" gives "aXYZd" and caret 4.
  int caret = s_.selStart + CharCount(text);
  SetText(updated);
  s_.selStart = caret;
  s_.selLength = 0;
  // A Change handler may have shortened the text, so the caret is checked again.
  ClampSelection();
  Changed(Aspect::Selection);
}

// Unlike SetText, raises Change without calling Changed, as the edit comes from the display
// itself.
void TextBox::UserEdited(const std::string& text, int selStart) {
  if (s_.text == text) return;
  s_.text = text;
  s_.selStart = selStart;
  s_.selLength = 0;
  ClampSelection();
  Raise(Change);
}

void TextBox::UserSelected(int selStart, int selLength) {
  s_.selStart = selStart;
  s_.selLength = selLength;
  ClampSelection();
}

void TextBox::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  s_ = static_cast<const TextBox&>(other).s_;
}

}  // namespace tk
