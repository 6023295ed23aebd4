#pragma once

#include <string>

#include "platform/toolkit/Control.h"

namespace tk {

enum ScrollBarsSetting { vbSBNone = 0, vbHorizontal = 1, vbVertical = 2, vbBoth = 3 };

// An edit box. Setting Text from code is a change like any other: Change runs inside the write
// (only when the text really changes).
class TextBox : public Control {
 public:
  TextBox(Control* parent, std::string name);
  const char* Kind() const override { return "TextBox"; }

  const std::string& Text() const { return Read(s_.text); }
  void SetText(const std::string& text);
  // Selection in characters (not bytes).
  int SelStart() const { return Read(s_.selStart); }
  void SetSelStart(int start);
  int SelLength() const { return Read(s_.selLength); }
  void SetSelLength(int length);
  std::string SelText() const;
  void SetSelText(const std::string& text);

  bool Locked() const { return Read(s_.locked); }
  void SetLocked(bool on) { Store(s_.locked, on, Aspect::Look); }
  int MaxLength() const { return Read(s_.maxLength); }  // 0: no limit (typing only)
  void SetMaxLength(int length) { Store(s_.maxLength, length, Aspect::Look); }
  bool MultiLine() const { return Read(s_.multiLine); }
  void SetMultiLine(bool on) { Store(s_.multiLine, on, Aspect::All); }
  int ScrollBars() const { return Read(s_.scrollBars); }
  void SetScrollBars(int bars) { Store(s_.scrollBars, bars, Aspect::Look); }
  const std::string& PasswordChar() const { return Read(s_.passwordChar); }
  void SetPasswordChar(const std::string& c) { Store(s_.passwordChar, c, Aspect::Look); }
  int Alignment() const { return Read(s_.alignment); }
  void SetAlignment(int alignment) { Store(s_.alignment, alignment, Aspect::Look); }
  int BorderStyle() const { return Read(s_.borderStyle); }
  void SetBorderStyle(int style) { Store(s_.borderStyle, style, Aspect::Look); }

  Event<> Change;

  // For the display backend: the user edited the text or moved the selection.
  void UserEdited(const std::string& text, int selStart);
  void UserSelected(int selStart, int selLength);

  void CopyPropertiesFrom(const Control& other) override;

 private:
  struct Props {
    std::string text;
    int selStart = 0, selLength = 0;
    bool locked = false;
    int maxLength = 0;
    bool multiLine = false;
    int scrollBars = vbSBNone;
    std::string passwordChar;
    int alignment = 0;
    int borderStyle = 1;
  } s_;
  void ClampSelection();
};

// Characters (code points) in a UTF-8 text, and the byte offset of a character index.
int CharCount(const std::string& utf8);
size_t ByteOffset(const std::string& utf8, int charIndex);

}  // namespace tk
