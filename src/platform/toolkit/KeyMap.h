#pragma once

#include <string>

// Keys of the display backend (Qt key codes and modifier bits, passed as plain ints) turned into
// what the program stores: Windows virtual-key codes, the 1/2/4 shift mask and KeyAscii.
namespace tk {

// The virtual-key code of a Qt key; keypad tells the keypad's keys from the main ones (its plus,
// minus and digits have codes of their own). 0 for keys without a code.
//
// The digit row gives the codes of its positions (0x30-0x39) whatever it types (on a French
// layout the "1" key types "&"), and a letter key of a layout without Latin letters the code of
// its position (0x41-0x5A); both need the event's X11 key code (nativeScanCode on X11 and
// Wayland; 0 when unknown: then the character decides). Latin letters give their own code.
int VirtualKeyFromQt(int qtKey, bool keypad, int x11Keycode = 0);

// The shift mask of a key event. A modifier key counts itself while pressed, not once released:
// Alt alone is KeyDown 18 with Shift 4 and KeyUp 18 with Shift 0.
int ShiftMaskFromQt(int qtModifiers, int qtKey, bool press);

// The KeyAscii of a key press (0: the key makes no character). Enter is 13, Ctrl+Enter 10,
// Ctrl+letter its control character; other characters in Windows-1252.
int KeyAsciiFromQt(int qtKey, int qtModifiers, const std::string& textUtf8);

}  // namespace tk
