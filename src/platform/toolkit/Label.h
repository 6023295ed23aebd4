#pragma once

#include <string>

#include "platform/toolkit/Control.h"

namespace tk {

enum Alignments { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

// A text on the form. "&" marks an access key and is not drawn ("&&" draws one "&"); the text is
// never taken as markup. With AutoSize the label takes the size of its text.
class Label : public Control {
 public:
  Label(Control* parent, std::string name);
  const char* Kind() const override { return "Label"; }
  bool CanTakeFocus() const override { return false; }

  const std::string& Caption() const { return Read(caption_); }
  void SetCaption(const std::string& caption);
  bool AutoSize() const { return Read(autoSize_); }
  void SetAutoSize(bool on);
  int BackStyle() const { return Read(backStyle_); }  // 0 transparent, 1 opaque
  void SetBackStyle(int style) { Store(backStyle_, style, Aspect::Look); }
  int BorderStyle() const { return Read(borderStyle_); }
  void SetBorderStyle(int style) { Store(borderStyle_, style, Aspect::Look); }
  int Alignment() const { return Read(alignment_); }
  void SetAlignment(int alignment) { Store(alignment_, alignment, Aspect::Look); }
  bool WordWrap() const { return Read(wordWrap_); }
  void SetWordWrap(bool on) { Store(wordWrap_, on, Aspect::Look); }

  void CopyPropertiesFrom(const Control& other) override;

  // Raised when the caption changes.
  Event<> Change;

 protected:
  // An auto-sizing label takes the size of its text in the new font.
  void FontChanged() override;

 private:
  void FitToText();

  std::string caption_;
  bool autoSize_ = false;
  int backStyle_ = 1;
  int borderStyle_ = 0;
  int alignment_ = vbLeftJustify;
  bool wordWrap_ = false;
};

// The text a caption shows: access-key marks removed, "&&" as "&".
std::string CaptionWithoutAccessKeys(const std::string& caption);
// A text (a file name) put into a caption as it is: every "&" doubled.
std::string EscapeAccessKeys(const std::string& text);

}  // namespace tk
