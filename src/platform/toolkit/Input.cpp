#include "platform/toolkit/Input.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/Clock.h"
#include "platform/toolkit/Buttons.h"
#include "platform/toolkit/Form.h"

namespace tk::input {
namespace {

constexpr int kNotch = 120;

struct State {
  const Control* lastTarget = nullptr;
  int lastButton = 0;
  int64_t lastPressMs = 0;
  bool lastWasDouble = false;
  bool releaseAfterDouble = false;
  int wheelRemainder = 0;
  int doubleClickMs = 500;
  CommandGate commandGate;
};

State& S() {
  static State state;
  return state;
}

// The form sees keys first when it previews them. A key it swallows (code 0), or on which it
// unloads itself and so its controls' windows, goes no further.
Form* PreviewingForm(Control& target) {
  Form* form = target.ParentForm();
  return form != nullptr && form != &target && form->KeyPreview() ? form : nullptr;
}

}  // namespace

int KeyDown(Control& target, int keyCode, int shift) {
  if (Form* form = PreviewingForm(target)) {
    form->Raise(form->KeyDown, keyCode, shift);
    if (keyCode == 0 || !form->IsLoaded()) return 0;
  }
  target.Raise(target.KeyDown, keyCode, shift);
  return keyCode;
}

int KeyUp(Control& target, int keyCode, int shift) {
  if (Form* form = PreviewingForm(target)) {
    form->Raise(form->KeyUp, keyCode, shift);
    if (keyCode == 0 || !form->IsLoaded()) return 0;
  }
  target.Raise(target.KeyUp, keyCode, shift);
  return keyCode;
}

int KeyPress(Control& target, int keyAscii) {
  if (Form* form = PreviewingForm(target)) {
    form->Raise(form->KeyPress, keyAscii);
    if (keyAscii == 0 || !form->IsLoaded()) return 0;
  }
  target.Raise(target.KeyPress, keyAscii);
  if ((keyAscii == 13 || keyAscii == 32) && std::strcmp(target.Kind(), "CommandButton") == 0 &&
      target.IsEnabledInTree()) {
    Command(target);
  }
  return keyAscii;
}

bool MousePress(Control& target, int button, int shift, int xPx, int yPx) {
  State& s = S();
  int64_t now = platform::CurrentClock().Milliseconds();
  // A command button has no double click: a quick second press is a press of its own.
  const bool doubles = std::strcmp(target.Kind(), "CommandButton") != 0;
  bool isDouble = doubles && !s.lastWasDouble && s.lastTarget == &target && s.lastButton == button &&
                  now - s.lastPressMs <= s.doubleClickMs;
  s.lastTarget = &target;
  s.lastButton = button;
  s.lastPressMs = now;
  s.lastWasDouble = isDouble;
  s.releaseAfterDouble = isDouble;
  if (isDouble) {
    target.Raise(target.DblClick);
    return true;
  }
  target.PointerPressed(button, shift, xPx, yPx);
  target.Raise(target.MouseDown, button, shift, xPx * target.UnitsPerPixelX(), yPx * target.UnitsPerPixelY());
  return false;
}

void MouseRelease(Control& target, int button, int shift, int xPx, int yPx) {
  State& s = S();
  bool afterDouble = s.releaseAfterDouble;
  s.releaseAfterDouble = false;
  Form* form = target.ParentForm();
  const bool loaded = form != nullptr && form->IsLoaded();
  target.Raise(target.MouseUp, button, shift, xPx * target.UnitsPerPixelX(), yPx * target.UnitsPerPixelY());
  // A MouseUp that unloaded the window ends the click there.
  if (loaded && !form->IsLoaded()) return;
  if (button == vbLeftButton && !afterDouble && IsPassive(target)) target.Raise(target.Click);
}

void MouseMove(Control& target, int buttons, int shift, int xPx, int yPx) {
  target.PointerMoved(buttons, xPx, yPx);
  target.Raise(target.MouseMove, buttons, shift, xPx * target.UnitsPerPixelX(), yPx * target.UnitsPerPixelY());
}

void Wheel(Form& form, int keyFlags, int angleDelta) {
  State& s = S();
  // A turn the other way starts counting afresh.
  if ((angleDelta > 0 && s.wheelRemainder < 0) || (angleDelta < 0 && s.wheelRemainder > 0)) s.wheelRemainder = 0;
  s.wheelRemainder += angleDelta;
  while (s.wheelRemainder >= kNotch || s.wheelRemainder <= -kNotch) {
    int notch = s.wheelRemainder > 0 ? kNotch : -kNotch;
    s.wheelRemainder -= notch;
    form.Raise(form.MouseWheel, keyFlags, notch);
  }
}

void Command(Control& target) {
  if (!target.Click) return;
  // Copied: the gate may replace itself while it runs.
  const CommandGate gate = S().commandGate;
  if (gate && gate(target, target.Click.Handler())) return;
  target.Raise(target.Click);
}

CommandGate SetCommandGate(CommandGate gate) {
  return std::exchange(S().commandGate, std::move(gate));
}

void Drop(Control& target, const std::vector<std::string>& files, int button, int shift, int xPx, int yPx) {
  if (target.OLEDropMode() != 1) return;
  DropData data{files};
  target.Raise(target.OLEDragDrop, data, button, shift, xPx * target.UnitsPerPixelX(), yPx * target.UnitsPerPixelY());
}

bool IsPassive(const Control& control) {
  const char* kind = control.Kind();
  for (const char* passive : {"Form", "PictureBox", "Label", "Image", "Frame"}) {
    if (std::strcmp(kind, passive) == 0) return true;
  }
  return false;
}

int DoubleClickMs() {
  return S().doubleClickMs;
}
void SetDoubleClickMs(int ms) {
  S().doubleClickMs = ms;
}

void Reset() {
  int keep = S().doubleClickMs;
  S() = State{};
  S().doubleClickMs = keep;
}

}  // namespace tk::input
