/*
 * Carries the value changes and property copying of the button controls. A new value goes through
 * Store, and Click is raised only after the state is in place, so a handler reads the new value.
 * Each copy runs the base class first, then takes the whole state struct, so the source must be of
 * the same class.
 */
#include "platform/toolkit/Buttons.h"

namespace tk {

CommandButton::CommandButton(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void CommandButton::SetValue(bool pressed) {
  Touch();
  if (pressed) Raise(Click);
}

void CommandButton::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  s_ = static_cast<const CommandButton&>(other).s_;
}

CheckBox::CheckBox(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void CheckBox::SetValue(int value) {
  if (value < vbUnchecked || value > vbGrayed) return;
  if (Store(s_.value, value, Aspect::Value)) Raise(Click);
}

void CheckBox::UserToggled() {
  // A greyed box becomes checked: 2 is not vbChecked, so it goes to 1.
  SetValue(s_.value == vbChecked ? vbUnchecked : vbChecked);
}

void CheckBox::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  s_ = static_cast<const CheckBox&>(other).s_;
}

OptionButton::OptionButton(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void OptionButton::SetValue(bool on) {
  // Turning an option off ends here, without Click, and may leave the group with none on.
  if (!Store(s_.value, on, Aspect::Value) || !on) return;
  for (Control* sibling : Container()->Children()) {
    auto* option = dynamic_cast<OptionButton*>(sibling);
    if (option != nullptr && option != this && option->s_.value) {
      // Written directly, so the option losing its mark raises no Click.
      option->s_.value = false;
      option->Changed(Aspect::Value);
    }
  }
  Raise(Click);
}

void OptionButton::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  s_ = static_cast<const OptionButton&>(other).s_;
  // A copy starts off, or its container could hold two options that are on.
  s_.value = false;
}

Frame::Frame(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void Frame::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  s_ = static_cast<const Frame&>(other).s_;
}

}  // namespace tk
