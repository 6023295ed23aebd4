#include "platform/toolkit/Input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "platform/Clock.h"
#include "platform/toolkit/Buttons.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Form.h"

namespace tk::input {
namespace {

constexpr int kNotch = 120;

// A press whose MouseDown handler runs.
struct RunningPress {
  intptr_t handle;
  int button;
};

// A press the gate kept that has not been delivered yet: its double click goes with it. Only its
// kept delivery holds `doubled`: a press dropped from the queue lets it go.
struct KeptPress {
  intptr_t handle;
  int button;
  std::weak_ptr<bool> doubled;
};

struct State {
  const Control* lastTarget = nullptr;
  int lastButton = 0;
  int64_t lastPressMs = 0;
  bool lastWasDouble = false;
  bool releaseAfterDouble = false;
  int wheelRemainder = 0;
  std::vector<RunningPress> runningPresses;
  std::optional<KeptPress> keptPress;
};

State& S() {
  static State state;
  return state;
}

InputGate& Gate() {
  static InputGate gate;
  return gate;
}

int& DoubleClickTime() {
  static int ms = 500;
  return ms;
}

// True when the gate in place keeps `input`. Copied: the gate may replace itself while it runs.
bool Kept(const Input& input, std::function<void()> deliver) {
  const InputGate gate = Gate();
  return gate && gate(input, std::move(deliver));
}

// What a kept input does once delivered: `step` on its control, if the control still lives and its
// form has not unloaded meanwhile.
std::function<void()> OnLiving(Control& target, std::function<void(Control&)> step) {
  const intptr_t handle = target.hWnd();
  const bool formLoaded = target.ParentForm() == nullptr || target.ParentForm()->IsLoaded();
  return [handle, formLoaded, step = std::move(step)] {
    Control* control = detail::ControlByHandle(handle);
    if (control == nullptr) return;
    const Form* form = control->ParentForm();
    if (formLoaded && form != nullptr && !form->IsLoaded()) return;
    step(*control);
  };
}

// A press on the control whose handler runs: of `button`, or of any when none is given.
bool PressRunsOn(const Control& target, std::optional<int> button = std::nullopt) {
  const std::vector<RunningPress>& running = S().runningPresses;
  return std::any_of(running.begin(), running.end(), [&](const RunningPress& press) {
    return press.handle == target.hWnd() && (!button || press.button == *button);
  });
}

class PressRunning {
 public:
  PressRunning(const Control& target, int button) { S().runningPresses.push_back({target.hWnd(), button}); }
  ~PressRunning() { S().runningPresses.pop_back(); }
  PressRunning(const PressRunning&) = delete;
  PressRunning& operator=(const PressRunning&) = delete;
};

// The form sees keys first when it previews them. A key it swallows (code 0), or on which it
// unloads itself and so its controls' windows, goes no further.
Form* PreviewingForm(Control& target) {
  Form* form = target.ParentForm();
  return form != nullptr && form != &target && form->KeyPreview() ? form : nullptr;
}

int DeliverKeyDown(Control& target, int keyCode, int shift) {
  if (Form* form = PreviewingForm(target)) {
    form->Raise(form->KeyDown, keyCode, shift);
    if (keyCode == 0 || !form->IsLoaded()) return 0;
  }
  target.Raise(target.KeyDown, keyCode, shift);
  return keyCode;
}

int DeliverKeyUp(Control& target, int keyCode, int shift) {
  if (Form* form = PreviewingForm(target)) {
    form->Raise(form->KeyUp, keyCode, shift);
    if (keyCode == 0 || !form->IsLoaded()) return 0;
  }
  target.Raise(target.KeyUp, keyCode, shift);
  return keyCode;
}

// Enter or Space on a command button presses it.
bool PressesButton(const Control& target, int keyAscii) {
  return (keyAscii == 13 || keyAscii == 32) && std::strcmp(target.Kind(), "CommandButton") == 0;
}

int DeliverKeyPress(Control& target, int keyAscii) {
  if (Form* form = PreviewingForm(target)) {
    form->Raise(form->KeyPress, keyAscii);
    if (keyAscii == 0 || !form->IsLoaded()) return 0;
  }
  target.Raise(target.KeyPress, keyAscii);
  if (PressesButton(target, keyAscii) && target.IsEnabledInTree()) Command(target);
  return keyAscii;
}

void DeliverDoubleClick(Control& target) {
  target.Raise(target.DblClick);
}

// A double click kept with its press comes while the press waits for one, as it would have.
void DeliverPress(Control& target, int button, int shift, int xPx, int yPx, const Control::PointerEffect& effect,
                  const std::shared_ptr<bool>& doubled) {
  State& s = S();
  if (doubled != nullptr) {
    if (s.keptPress && s.keptPress->doubled.lock() == doubled) s.keptPress.reset();
    if (*doubled) PostDeferred(OnLiving(target, DeliverDoubleClick));
  }
  const PressRunning running(target, button);
  if (effect) effect(target);
  target.Raise(target.MouseDown, button, shift, xPx * target.UnitsPerPixelX(), yPx * target.UnitsPerPixelY());
}

void DeliverRelease(Control& target, int button, int shift, int xPx, int yPx, bool afterDouble) {
  Form* form = target.ParentForm();
  const bool loaded = form != nullptr && form->IsLoaded();
  target.Raise(target.MouseUp, button, shift, xPx * target.UnitsPerPixelX(), yPx * target.UnitsPerPixelY());
  // A MouseUp that unloaded the window ends the click there.
  if (loaded && !form->IsLoaded()) return;
  if (button == vbLeftButton && !afterDouble && IsPassive(target)) target.Raise(target.Click);
}

void DeliverMove(Control& target, int buttons, int shift, int xPx, int yPx, const Control::PointerEffect& effect) {
  if (effect) effect(target);
  target.Raise(target.MouseMove, buttons, shift, xPx * target.UnitsPerPixelX(), yPx * target.UnitsPerPixelY());
}

Input At(Input::Kind kind, Control& target, int code, int shift, int xPx, int yPx) {
  return {.kind = kind,
          .target = &target,
          .code = code,
          .shift = shift,
          .x = xPx * target.UnitsPerPixelX(),
          .y = yPx * target.UnitsPerPixelY()};
}

// A second press of the same button on the same control within the double-click time; a command
// button has no double click, a quick second press is a press of its own.
bool IsDoubleClick(const Control& target, int button) {
  State& s = S();
  const int64_t now = platform::CurrentClock().Milliseconds();
  const bool doubles = std::strcmp(target.Kind(), "CommandButton") != 0;
  const bool isDouble = doubles && !s.lastWasDouble && s.lastTarget == &target && s.lastButton == button &&
                        now - s.lastPressMs <= DoubleClickTime();
  s.lastTarget = &target;
  s.lastButton = button;
  s.lastPressMs = now;
  s.lastWasDouble = isDouble;
  s.releaseAfterDouble = isDouble;
  return isDouble;
}

void DoubleClick(Control& target, int button, int shift, int xPx, int yPx) {
  State& s = S();
  if (s.keptPress && s.keptPress->handle == target.hWnd() && s.keptPress->button == button) {
    if (const std::shared_ptr<bool> doubled = s.keptPress->doubled.lock()) {
      *doubled = true;
      return;
    }
    s.keptPress.reset();
  }
  Input input = At(Input::Kind::DoubleClick, target, button, shift, xPx, yPx);
  input.ofRunningPress = PressRunsOn(target, button);
  if (!Kept(input, OnLiving(target, DeliverDoubleClick))) DeliverDoubleClick(target);
}

}  // namespace

int KeyDown(Control& target, int keyCode, int shift) {
  const Input input{.kind = Input::Kind::KeyDown, .target = &target, .code = keyCode, .shift = shift};
  if (Kept(input, OnLiving(target, [keyCode, shift](Control& c) { DeliverKeyDown(c, keyCode, shift); }))) return 0;
  return DeliverKeyDown(target, keyCode, shift);
}

int KeyUp(Control& target, int keyCode, int shift) {
  const Input input{.kind = Input::Kind::KeyUp, .target = &target, .code = keyCode, .shift = shift};
  if (Kept(input, OnLiving(target, [keyCode, shift](Control& c) { DeliverKeyUp(c, keyCode, shift); }))) return 0;
  return DeliverKeyUp(target, keyCode, shift);
}

int KeyPress(Control& target, int keyAscii) {
  const Input input{.kind = Input::Kind::KeyPress, .target = &target, .code = keyAscii};
  if (Kept(input, OnLiving(target, [keyAscii](Control& c) { DeliverKeyPress(c, keyAscii); }))) return 0;
  return DeliverKeyPress(target, keyAscii);
}

bool TakesCharacter(Control& target, int keyAscii) {
  const Form* form = PreviewingForm(target);
  return (form != nullptr && form->KeyPress) || target.KeyPress || PressesButton(target, keyAscii);
}

bool MousePress(Control& target, int button, int shift, int xPx, int yPx) {
  if (IsDoubleClick(target, button)) {
    DoubleClick(target, button, shift, xPx, yPx);
    return true;
  }
  // What is under the pointer now is what the press meant, whenever it is delivered.
  const Control::PointerEffect effect = target.PointerPressed(button, shift, xPx, yPx);
  auto doubled = std::make_shared<bool>(false);
  const auto deliver = [button, shift, xPx, yPx, effect, doubled](Control& c) {
    DeliverPress(c, button, shift, xPx, yPx, effect, doubled);
  };
  // Another button pressed while a press on the control waits for its double click decides it.
  Input input = At(Input::Kind::Press, target, button, shift, xPx, yPx);
  input.ofRunningPress = PressRunsOn(target);
  if (Kept(input, OnLiving(target, deliver))) {
    S().keptPress = KeptPress{target.hWnd(), button, doubled};
    return false;
  }
  S().keptPress.reset();
  DeliverPress(target, button, shift, xPx, yPx, effect, nullptr);
  return false;
}

bool MouseRelease(Control& target, int button, int shift, int xPx, int yPx) {
  const bool afterDouble = std::exchange(S().releaseAfterDouble, false);
  Input input = At(Input::Kind::Release, target, button, shift, xPx, yPx);
  input.ofRunningPress = PressRunsOn(target, button);
  const auto deliver = [button, shift, xPx, yPx, afterDouble](Control& c) {
    DeliverRelease(c, button, shift, xPx, yPx, afterDouble);
  };
  if (Kept(input, OnLiving(target, deliver))) return true;
  DeliverRelease(target, button, shift, xPx, yPx, afterDouble);
  return false;
}

// Moving over a control is never kept (what follows the pointer goes on); a drag is.
bool MouseMove(Control& target, int buttons, int shift, int xPx, int yPx) {
  const Control::PointerEffect effect = target.PointerMoved(buttons, xPx, yPx);
  if (buttons != 0) {
    Input input = At(Input::Kind::Drag, target, buttons, shift, xPx, yPx);
    input.ofRunningPress = PressRunsOn(target);
    const auto deliver = [buttons, shift, xPx, yPx, effect](Control& c) {
      DeliverMove(c, buttons, shift, xPx, yPx, effect);
    };
    if (Kept(input, OnLiving(target, deliver))) return true;
  }
  DeliverMove(target, buttons, shift, xPx, yPx, effect);
  return false;
}

void Wheel(Form& form, int keyFlags, int angleDelta) {
  State& s = S();
  // A turn the other way starts counting afresh.
  if ((angleDelta > 0 && s.wheelRemainder < 0) || (angleDelta < 0 && s.wheelRemainder > 0)) s.wheelRemainder = 0;
  s.wheelRemainder += angleDelta;
  while (s.wheelRemainder >= kNotch || s.wheelRemainder <= -kNotch) {
    int notch = s.wheelRemainder > 0 ? kNotch : -kNotch;
    s.wheelRemainder -= notch;
    const Input input{.kind = Input::Kind::Wheel, .target = &form, .code = notch, .shift = keyFlags};
    const auto deliver = [keyFlags, notch](Control& f) {
      auto& target = static_cast<Form&>(f);
      target.Raise(target.MouseWheel, keyFlags, notch);
    };
    if (!Kept(input, OnLiving(form, deliver))) form.Raise(form.MouseWheel, keyFlags, notch);
  }
}

void Command(Control& target) {
  if (!target.Click) return;
  // The handler as it is now: a run-time item may be gone or rewired by the time a kept one is done.
  const Input input{.kind = Input::Kind::Command, .target = &target};
  if (Kept(input, [click = target.Click.Handler()] { click(); })) return;
  target.Raise(target.Click);
}

void Drop(Control& target, const std::vector<std::string>& files, int button, int shift, int xPx, int yPx) {
  if (target.OLEDropMode() != 1) return;
  Input input = At(Input::Kind::Drop, target, button, shift, xPx, yPx);
  input.files = files;
  const auto deliver = [files, button, shift, x = input.x, y = input.y](Control& c) {
    c.Raise(c.OLEDragDrop, DropData{files}, button, shift, x, y);
  };
  if (!Kept(input, OnLiving(target, deliver))) deliver(target);
}

void Close(Form& form) {
  const Input input{.kind = Input::Kind::Close, .target = &form};
  const auto deliver = [](Control& f) { Unload(static_cast<Form&>(f), vbFormControlMenu); };
  if (!Kept(input, OnLiving(form, deliver))) deliver(form);
}

void HandOff(const std::string& path, const platform::StartIdentity& sender, std::function<void()> open) {
  const Input input{.kind = Input::Kind::HandOff, .files = {path}, .sender = sender};
  if (!Kept(input, open)) PostDeferred(std::move(open));
}

InputGate SetInputGate(InputGate gate) {
  return std::exchange(Gate(), std::move(gate));
}

bool IsPassive(const Control& control) {
  const char* kind = control.Kind();
  for (const char* passive : {"Form", "PictureBox", "Label", "Image", "Frame"}) {
    if (std::strcmp(kind, passive) == 0) return true;
  }
  return false;
}

int DoubleClickMs() {
  return DoubleClickTime();
}
void SetDoubleClickMs(int ms) {
  DoubleClickTime() = ms;
}

void Reset() {
  S() = State{};
}

}  // namespace tk::input
