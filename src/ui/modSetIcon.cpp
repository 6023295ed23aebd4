/*
 * Hands out numbered handles for the program's two icon pictures and puts them on windows. SetIcon
 * takes a pair when needed, finds the picture through IconPicture and gives it to the form;
 * DestroyIcons removes the pair from the table. That table is shared by all windows, and its
 * numbers only count up, so a released handle finds no picture instead of another window's.
 */
#include "ui/modSetIcon.h"

#include <map>

#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"
#include "ui/LookPictures.h"

namespace modSetIcon {
namespace {

constexpr int kBigIconSize = 32;
constexpr int kSmallIconSize = 16;

struct Icons {
  std::map<IconHandle, tk::PictureRef> live;
  IconHandle next = 1;
};

Icons& TheIcons() {
  static Icons icons;
  return icons;
}

// The pictures are drawn once per run; handles only point at them.
IconHandle TakeIcon(int size) {
  static const tk::PictureRef big = LookPictures::DrawProgramIcon(kBigIconSize);
  static const tk::PictureRef small = LookPictures::DrawProgramIcon(kSmallIconSize);
  Icons& icons = TheIcons();
  IconHandle handle = icons.next++;
  icons.live[handle] = size == kBigIconSize ? big : small;
  return handle;
}

}  // namespace

bool SetIcon(std::intptr_t hwnd, IconHandle& bigIcon, IconHandle& smallIcon) {
  if (bigIcon == 0 || smallIcon == 0) {
    bigIcon = TakeIcon(kBigIconSize);
    smallIcon = TakeIcon(kSmallIconSize);
  }
  tk::PictureRef shown = IconPicture(bigIcon);
  if (!shown) shown = IconPicture(smallIcon);
  if (!shown) return false;
  for (tk::Form* form : tk::Forms()) {
    if (form->hWnd() == hwnd) form->SetIcon(shown);  // the desktop scales it for small places
  }
  // True even if no loaded form has this handle: the result tells whether there was a picture to
  // show.
  return true;
}

void DestroyIcons(IconHandle& bigIcon, IconHandle& smallIcon) {
  for (IconHandle* icon : {&bigIcon, &smallIcon}) {
    if (*icon != 0) TheIcons().live.erase(*icon);
    *icon = 0;
  }
}

tk::PictureRef IconPicture(IconHandle icon) {
  auto it = TheIcons().live.find(icon);
  return it != TheIcons().live.end() ? it->second : nullptr;
}

}  // namespace modSetIcon
