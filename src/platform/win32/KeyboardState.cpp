/*
 * Answers whether a key is toggled or held through one replaceable function. While none is set,
 * the X server is asked about Caps Lock and other keys read 0.
 */
#include "platform/win32/KeyboardState.h"

#include <utility>

#include "platform/qt/X11Display.h"

#if defined(PELMORAD_HAVE_X11)
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

namespace platform {
namespace {

// A function-local static exists by the first call, even one made during static initialization.
std::function<int16_t(int)>& Source() {
  static std::function<int16_t(int)> source;
  return source;
}

#if defined(PELMORAD_HAVE_X11)
int16_t CapsLockStateX11() {
  Display* display = qt::ApplicationX11Display();
  if (display == nullptr) return 0;
  XkbStateRec xkb{};
  if (XkbGetState(display, XkbUseCoreKbd, &xkb) != Success) return 0;
  int16_t state = (xkb.locked_mods & LockMask) != 0 ? 1 : 0;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  KeyCode code = XKeysymToKeycode(display, XK_Caps_Lock);
  // The keymap holds one bit per keycode: code 66 is byte 8, bit 2. Code 0 means no key is mapped
  // to Caps Lock.
  if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) state = static_cast<int16_t>(state | 0x8000);
  return state;
}
#endif

int16_t RealKeyState(int virtualKey) {
#if defined(PELMORAD_HAVE_X11)
  if (virtualKey == kVkCapital) return CapsLockStateX11();
#endif
  (void)virtualKey;
  return 0;
}

}  // namespace

int16_t GetKeyState(int virtualKey) {
  const auto& source = Source();
  return source ? source(virtualKey) : RealKeyState(virtualKey);
}

void SetKeyStateSource(std::function<int16_t(int)> source) {
  Source() = std::move(source);
}

}  // namespace platform
