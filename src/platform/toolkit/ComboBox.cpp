/*
 * Keeps a combo's text and its selected item in step: a selected item's text is copied into text_,
 * while typed text is stored and drops the selection.
 */
#include "platform/toolkit/ComboBox.h"

namespace tk {

ComboBox::ComboBox(Control* parent, std::string name) : ListControl(parent, std::move(name)) {}

std::string ComboBox::Text() const {
  Touch();
  if (style_ == vbComboDropdownList) return List(listIndex_);
  return text_;
}

void ComboBox::SetText(const std::string& text) {
  Touch();
  if (style_ == vbComboDropdownList) {
    for (int i = 0; i < ListCount(); ++i) {
      if (items_[i].text == text) {
        SetListIndex(i);
        return;
      }
    }
    return;
  }
  if (text_ == text) return;
  text_ = text;
  Changed(Aspect::Text);
  Raise(Change);
}

void ComboBox::UserEdited(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  // Typed text belongs to no item, even if it equals one. Setting the index directly keeps
  // IndexMoved from running.
  listIndex_ = -1;
  Raise(Change);
}

void ComboBox::IndexMoved() {
  if (listIndex_ >= 0) text_ = items_[listIndex_].text;
  Changed(Aspect::Text);
}

void ComboBox::CopyPropertiesFrom(const Control& other) {
  ListControl::CopyPropertiesFrom(other);
  const auto& o = static_cast<const ComboBox&>(other);
  style_ = o.style_;
  text_ = o.text_;
}

}  // namespace tk
