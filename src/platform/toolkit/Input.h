#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tk {
class Control;
class Form;
}  // namespace tk

// User input as the program's handlers receive it. The display backend calls these with what the
// user did (positions in pixels of the target); tests call them to play input without a display.
namespace tk::input {

// Key events: with KeyPreview the form sees the key first, and KeyCode = 0 there keeps it from the
// control. Return what is left of KeyCode / KeyAscii (0: swallowed).
int KeyDown(Control& target, int keyCode, int shift);
int KeyUp(Control& target, int keyCode, int shift);
// Enter or Space left on a command button presses it.
int KeyPress(Control& target, int keyAscii);

// A press is MouseDown, or DblClick when it is the second press of the same button on the same
// control within the double-click time (any button, the extra ones included). Release is MouseUp,
// and Click for controls that have no click behaviour of their own (forms, pictures, labels).
// True when the press was a double click. A control's own behaviour under the mouse (a list's
// marks and caret) comes before its MouseDown and MouseMove, so those handlers see its result.
bool MousePress(Control& target, int button, int shift, int xPx, int yPx);
void MouseRelease(Control& target, int button, int shift, int xPx, int yPx);
void MouseMove(Control& target, int buttons, int shift, int xPx, int yPx);

// The wheel: deltas in eighths of a degree (120 a notch; touchpads send less). Each whole notch
// reaches the form's MouseWheel with +120 or -120 and the key flags (MK_* values).
void Wheel(Form& form, int keyFlags, int angleDelta);

// A command the user gave: a menu item chosen, a button clicked. Raises the control's Click, unless
// the command gate in place takes it: a program in the middle of work that lets events run keeps
// the command for later, and is handed the Click's handler to run then.
void Command(Control& target);
using CommandGate = std::function<bool(Control& target, std::function<void()> click)>;
// Puts `gate` in place (nullptr: none) and returns the one in place before.
CommandGate SetCommandGate(CommandGate gate);

// Files dropped on a control whose drop mode is manual.
void Drop(Control& target, const std::vector<std::string>& files, int button, int shift, int xPx, int yPx);

// Passive controls (forms, picture boxes, labels, images, frames) have no behaviour of their own
// under the mouse: their Click comes from the release alone, and the display keeps none of their
// mouse events for itself.
bool IsPassive(const Control& control);

int DoubleClickMs();
void SetDoubleClickMs(int ms);
// Forgets the last press and the wheel remainder (tests).
void Reset();

// Key flags of wheel messages.
enum KeyFlags {
  MK_LBUTTON = 1,
  MK_RBUTTON = 2,
  MK_SHIFT = 4,
  MK_CONTROL = 8,
  MK_MBUTTON = 0x10,
  MK_XBUTTON1 = 0x20,
  MK_XBUTTON2 = 0x40
};

}  // namespace tk::input
