#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/instance/StartIdentity.h"

namespace tk {
class Control;
class Form;
}  // namespace tk

// User input as the program's handlers receive it. The display backend calls these with what the
// user did (positions in pixels of the target); tests call them to play input without a display.
// Every input of a window, and every hand-off from another copy of the program, first meets the
// input gate in place (SetInputGate): a window in the middle of work that lets events run keeps it
// and delivers it later, once, past the gate.
namespace tk::input {

// Key events: with KeyPreview the form sees the key first, and KeyCode = 0 there keeps it from the
// control. Return what is left of KeyCode / KeyAscii (0: swallowed, or kept by the gate).
int KeyDown(Control& target, int keyCode, int shift);
int KeyUp(Control& target, int keyCode, int shift);
// Enter or Space left on a command button presses it.
int KeyPress(Control& target, int keyAscii);
// Whether a character typed on `target` reaches anything of the program: a KeyPress handler of the
// control or of the form previewing its keys, or a command button it presses.
bool TakesCharacter(Control& target, int keyAscii);

// A press is MouseDown, or DblClick when it is the second press of the same button on the same
// control within the double-click time (any button, the extra ones included). Release is MouseUp,
// and Click for controls that have no click behaviour of their own (forms, pictures, labels).
// True when the press was a double click. A control's own behaviour under the mouse (a list's
// marks and caret) comes before its MouseDown and MouseMove, so those handlers see its result.
// MouseRelease and MouseMove return true when the gate kept the input: the display then leaves the
// control's own handling out too.
bool MousePress(Control& target, int button, int shift, int xPx, int yPx);
bool MouseRelease(Control& target, int button, int shift, int xPx, int yPx);
bool MouseMove(Control& target, int buttons, int shift, int xPx, int yPx);

// The wheel: deltas in eighths of a degree (120 a notch; touchpads send less). Each whole notch
// reaches the form's MouseWheel with +120 or -120 and the key flags (MK_* values).
void Wheel(Form& form, int keyFlags, int angleDelta);

// A command the user gave: a menu item chosen, a button clicked. Raises the control's Click.
void Command(Control& target);

// Files dropped on a control whose drop mode is manual.
void Drop(Control& target, const std::vector<std::string>& files, int button, int shift, int xPx, int yPx);

// The user closes the window (its frame's close button, the desktop's close): the form unloads.
void Close(Form& form);

// A path another copy of the program handed over; `open` opens it. `sender` is the start whose paths
// it goes with: those of one start stay together, another start's replace them. Without a gate in
// place it is opened at the loop's next pass.
void HandOff(const std::string& path, const platform::StartIdentity& sender, std::function<void()> open);

// What the user did, as the gate sees it before any handler runs.
struct Input {
  enum class Kind {
    KeyDown,      // code: the key code
    KeyPress,     // code: the character
    KeyUp,        // code: the key code
    Press,        // code: the button; x, y in the target's units
    DoubleClick,  // code: the button
    Release,      // code: the button; x, y in the target's units
    Drag,         // a move with buttons held; code: the buttons
    Wheel,        // a notch: code +120 or -120, shift the key flags; the target is the form
    Command,      // a menu item chosen, a button clicked
    Drop,         // files dropped: files
    Close,        // the window's close; the target is the form
    HandOff,      // a path from another copy: files holds it; no target
  };
  Kind kind;
  Control* target = nullptr;
  int code = 0;
  int shift = 0;
  double x = 0, y = 0;
  std::vector<std::string> files;
  platform::StartIdentity sender;  // a hand-off's start
  // The input goes on a press whose handler runs (it waits for its double click): its double
  // click, its release, a drag under it, another button's press on the same control.
  bool ofRunningPress = false;
};

// Decides, before any handler runs, whether input is done now (false) or kept (true). Keeping it,
// the gate takes `deliver`, which does what the input does, past the gate, once; it does nothing
// when its control is gone by then.
using InputGate = std::function<bool(const Input& input, std::function<void()> deliver)>;
// Puts `gate` in place (nullptr: none) and returns the one in place before.
InputGate SetInputGate(InputGate gate);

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
