#pragma once

#include <string>

#include "platform/surface/Surface.h"
#include "platform/toolkit/Control.h"

namespace tk {

enum ButtonStyles { vbButtonStandard = 0, vbButtonGraphical = 1 };
enum CheckBoxValues { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// A push button. Its back colour is kept exactly as set: code reads it back as state.
class CommandButton : public Control {
 public:
  CommandButton(Control* parent, std::string name);
  const char* Kind() const override { return "CommandButton"; }

  const std::string& Caption() const { return Read(s_.caption); }
  void SetCaption(const std::string& caption) { Store(s_.caption, caption, Aspect::Text); }
  int Style() const { return Read(s_.style); }
  void SetStyle(int style) { Store(s_.style, style, Aspect::Look); }
  const PictureRef& Picture() const { return Read(s_.picture); }
  void SetPicture(PictureRef picture) { Store(s_.picture, std::move(picture), Aspect::Look); }
  bool Default() const { return Read(s_.isDefault); }
  void SetDefault(bool on) { Store(s_.isDefault, on, Aspect::Look); }
  bool Cancel() const { return Read(s_.isCancel); }
  void SetCancel(bool on) { Store(s_.isCancel, on, Aspect::Look); }
  // Setting Value to True presses the button: Click runs.
  void SetValue(bool pressed);

  void CopyPropertiesFrom(const Control& other) override;

 private:
  struct State {
    std::string caption;
    int style = vbButtonStandard;
    PictureRef picture;
    bool isDefault = false, isCancel = false;
  } s_;
};

// A check box; setting Value (0, 1, 2 greyed) runs Click when it changes, from code or the user.
class CheckBox : public Control {
 public:
  CheckBox(Control* parent, std::string name);
  const char* Kind() const override { return "CheckBox"; }

  const std::string& Caption() const { return Read(s_.caption); }
  void SetCaption(const std::string& caption) { Store(s_.caption, caption, Aspect::Text); }
  // A literal caption shows every "&" as it stands and marks no access key (a caption made of a
  // file name).
  bool LiteralCaption() const { return Read(s_.literalCaption); }
  void SetLiteralCaption(bool on) { Store(s_.literalCaption, on, Aspect::Text); }
  int Value() const { return Read(s_.value); }
  void SetValue(int value);
  int Alignment() const { return Read(s_.alignment); }
  void SetAlignment(int alignment) { Store(s_.alignment, alignment, Aspect::Look); }

  // For the display backend: a click toggles the box.
  void UserToggled();

  void CopyPropertiesFrom(const Control& other) override;

 private:
  struct State {
    std::string caption;
    bool literalCaption = false;
    int value = vbUnchecked;
    int alignment = 0;
  } s_;
};

// An option button; at most one per container is on. Setting one on (from code or the user) turns
// the others of its container off and runs its Click.
class OptionButton : public Control {
 public:
  OptionButton(Control* parent, std::string name);
  const char* Kind() const override { return "OptionButton"; }

  const std::string& Caption() const { return Read(s_.caption); }
  void SetCaption(const std::string& caption) { Store(s_.caption, caption, Aspect::Text); }
  bool Value() const { return Read(s_.value); }
  void SetValue(bool on);

  void UserSelected() { SetValue(true); }

  void CopyPropertiesFrom(const Control& other) override;

 private:
  struct State {
    std::string caption;
    bool value = false;
  } s_;
};

// A container with an optional caption; it groups option buttons, and disabling it disables its
// children on screen.
class Frame : public Control {
 public:
  Frame(Control* parent, std::string name);
  const char* Kind() const override { return "Frame"; }
  bool IsContainer() const override { return true; }
  bool CanTakeFocus() const override { return false; }

  const std::string& Caption() const { return Read(s_.caption); }
  void SetCaption(const std::string& caption) { Store(s_.caption, caption, Aspect::Text); }
  int BorderStyle() const { return Read(s_.borderStyle); }
  void SetBorderStyle(int style) { Store(s_.borderStyle, style, Aspect::Look); }

  void CopyPropertiesFrom(const Control& other) override;

 private:
  struct State {
    std::string caption;
    int borderStyle = 1;
  } s_;
};

}  // namespace tk
