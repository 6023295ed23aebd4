/*
 * Keeps a menu item's caption, check mark and owner-draw settings as plain state, and reports a
 * change under the aspect it affects, so the display can tell a new text from a new check mark.
 * Submenus have no list of their own: Items derives them from the control tree at each call.
 */
#include "platform/toolkit/Menu.h"

namespace tk {

Menu::Menu(Control* parent, std::string name) : Control(parent, std::move(name)) {}

const std::string& Menu::Caption() const {
  Touch();
  return caption_;
}

void Menu::SetCaption(const std::string& caption) {
  Touch();
  if (caption_ == caption) return;
  caption_ = caption;
  Changed(Aspect::Text);
}

bool Menu::LiteralCaption() const {
  return Read(literalCaption_);
}

void Menu::SetLiteralCaption(bool on) {
  Store(literalCaption_, on, Aspect::Text);
}

bool Menu::Checked() const {
  Touch();
  return checked_;
}

void Menu::SetChecked(bool checked) {
  Touch();
  if (checked_ == checked) return;
  checked_ = checked;
  Changed(Aspect::Value);
}

std::vector<Menu*> Menu::Items() const {
  std::vector<Menu*> items;
  for (Control* child : Children()) {
    // Children that are not menus are passed over; the rest keep their order.
    if (auto* item = dynamic_cast<Menu*>(child)) items.push_back(item);
  }
  return items;
}

bool Menu::OwnerDrawn() const {
  return Read(ownerDrawn_);
}

void Menu::SetOwnerDrawn(bool on) {
  Store(ownerDrawn_, on, Aspect::Look);
}

int32_t Menu::ItemData() const {
  return Read(itemData_);
}

void Menu::SetItemData(int32_t data) {
  Store(itemData_, data, Aspect::Look);
}

// The owner-drawn flag and item data are not copied, so a new array element starts plain.
void Menu::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  const auto& menu = static_cast<const Menu&>(other);
  caption_ = menu.caption_;
  literalCaption_ = menu.literalCaption_;
  checked_ = menu.checked_;
}

}  // namespace tk
