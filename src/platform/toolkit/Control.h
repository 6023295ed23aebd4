#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/surface/Colors.h"
#include "platform/surface/Font.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Event.h"
#include "platform/toolkit/Peer.h"

namespace tk {

class Form;

// The shortest time between two repaints that a moving picture needs: one frame of a 120 Hz
// display. Animations that repaint synchronously wait this long per frame at least.
inline constexpr int64_t kFrameIntervalMs = 8;

// Mouse buttons as events report them; the two extra buttons (Back and Forward) are 6 and 5.
enum MouseButtons { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4, vbXButton2 = 5, vbXButton1 = 6 };
// Shift mask of key and mouse events.
enum ShiftMasks { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The files of a drop.
struct DropData {
  std::vector<std::string> Files;
};

// What every control and every form has. Properties are getter/setter pairs; reading or writing one
// loads the control's form if it is not loaded yet. Setters that raise events do so inside the
// write and only on a real change.
class Control {
 public:
  // parent: the form or a container control (Frame, PictureBox); nullptr only for forms.
  Control(Control* parent, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The type name ("CommandButton", "ListBox", ...), as code that walks a form's controls tests it.
  virtual const char* Kind() const = 0;
  const std::string& Name() const { return name_; }
  int Index() const { return index_; }  // -1 outside a control array
  Form* ParentForm() const { return form_; }
  Control* Container() const { return parent_; }
  const std::vector<Control*>& Children() const { return children_; }
  virtual bool IsContainer() const { return false; }
  // Whether the control shows text in a font of its own (code that sets fonts form-wide asks).
  virtual bool HasFont() const { return true; }
  // A window handle: a number unique among the user's processes, naming the process it belongs to
  // (platform/WindowHandles.h); 0 for windowless controls like Line, Shape, Timer.
  virtual intptr_t hWnd() const { return handle_; }

  double Left() const;
  void SetLeft(double twips);
  double Top() const;
  void SetTop(double twips);
  double Width() const;
  void SetWidth(double twips);
  double Height() const;
  void SetHeight(double twips);
  // All four at once, in twips (the design's Move).
  void Move(double left, double top, double width, double height);

  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  // Visible with all its containers (and its form shown); enabled with all its containers.
  bool IsShown() const;
  bool IsEnabledInTree() const;

  const std::string& Tag() const;
  void SetTag(const std::string& tag);
  uint32_t BackColor() const;
  // Virtual: a picture box erases its drawing when its colour changes.
  virtual void SetBackColor(uint32_t color);
  uint32_t ForeColor() const;
  void SetForeColor(uint32_t color);
  const FontSpec& Font() const;
  void SetFont(const FontSpec& font);
  int MousePointer() const;
  void SetMousePointer(int pointer);
  const CursorRef& MouseIcon() const;
  void SetMouseIcon(CursorRef icon);
  const std::string& ToolTipText() const;
  void SetToolTipText(const std::string& text);
  bool TabStop() const;
  void SetTabStop(bool tabStop);
  int TabIndex() const;
  void SetTabIndex(int tabIndex);
  // 0 none, 1 manual: the control takes file drops (OLEDragDrop).
  int OLEDropMode() const;
  void SetOLEDropMode(int mode);
  int Appearance() const;
  void SetAppearance(int appearance);

  // Moves the keyboard focus here; false (and nothing else) when the control cannot take it.
  bool SetFocus();
  virtual bool CanTakeFocus() const;
  // The focus arrived here (from code or the user): Validate and LostFocus of the control that had
  // it, then GotFocus. False when Validate cancelled.
  bool MoveFocusHere();
  // Repaints at once when shown.
  void Refresh();
  // Paints at once, when shown, only what waits to be painted in the control's window since its
  // last paint, and hands it to the display; no other event runs. After a move the pixels already
  // on screen are shifted and only what came into view is painted: the frames of an animation.
  void UpdateNow();

  // Pixels of a mouse position to the units of this control's events (twips unless a scale says pixels).
  virtual double UnitsPerPixelX() const;
  virtual double UnitsPerPixelY() const;
  // What the control itself does under the mouse, before its events run (a list moves its marks
  // and caret): a press of `button` that is no double click, and a move with `buttons` held.
  // Worked out from what is under the pointer as the input comes, and done then, or once input
  // kept for later is delivered. Positions in pixels of the control; nullptr: nothing.
  using PointerEffect = std::function<void(Control& self)>;
  virtual PointerEffect PointerPressed(int /*button*/, int /*shift*/, int /*xPx*/, int /*yPx*/) const {
    return nullptr;
  }
  virtual PointerEffect PointerMoved(int /*buttons*/, int /*xPx*/, int /*yPx*/) const { return nullptr; }

  Event<> Click;
  Event<> DblClick;
  Event<int, int, double, double> MouseDown;  // Button, Shift, X, Y
  Event<int, int, double, double> MouseMove;
  Event<int, int, double, double> MouseUp;
  Event<int&, int> KeyDown;  // KeyCode, Shift
  Event<int&, int> KeyUp;
  Event<int&> KeyPress;  // KeyAscii
  Event<> GotFocus;
  Event<> LostFocus;
  Event<bool&> Validate;                                         // Cancel
  Event<const DropData&, int, int, double, double> OLEDragDrop;  // Data, Button, Shift, X, Y

  // The display side (only while the form is shown).
  Peer* GetPeer() const { return peer_.get(); }
  void SetPeer(std::unique_ptr<Peer> peer);

  // Raises an event as the system does: as a handler of this control's form, so the form is not
  // destroyed under it.
  template <class... EventArgs, class... Args>
  void Raise(const Event<EventArgs...>& event, Args&&... args) const;

  // Copies another control's properties (a new element of a control array takes element 0's).
  virtual void CopyPropertiesFrom(const Control& other);

 protected:
  // Loads the form when it is not loaded (any property access does).
  void Touch() const;
  void Changed(Aspect aspect) const;
  // Property helpers: every read and write loads the form; a write tells the peer only on change
  // and returns whether it changed.
  template <class T>
  const T& Read(const T& field) const {
    Touch();
    return field;
  }
  template <class T, class V>
  bool Store(T& field, V&& value, Aspect aspect) {
    Touch();
    if (field == value) return false;
    field = std::forward<V>(value);
    Changed(aspect);
    return true;
  }
  void SetIndex(int index) { index_ = index; }
  // Forms are their own form; set by Form's constructor.
  void BecomeForm(Form* form) { form_ = form; }
  // Geometry writes go through here so forms can raise Resize.
  virtual void GeometryChanged(bool sizeChanged);
  // The form has just loaded (timers start counting).
  virtual void FormLoaded() {}
  virtual void EnabledChanged() {}
  virtual void FontChanged() {}

  friend class ControlArrayBase;
  friend class Form;
  friend void Load(Form& form);

 private:
  struct CommonProps {
    double left = 0, top = 0, width = 1215, height = 495;
    bool visible = true;
    bool enabled = true;
    std::string tag;
    uint32_t backColor = vbButtonFace;
    uint32_t foreColor = vbButtonText;
    FontSpec font;
    int mousePointer = vbDefault;
    CursorRef mouseIcon;
    std::string toolTip;
    bool tabStop = true;
    int tabIndex = 0;
    int oleDropMode = 0;
    int appearance = 1;
  };

  Control* parent_;
  Form* form_ = nullptr;
  std::string name_;
  int index_ = -1;
  intptr_t handle_;
  CommonProps p_;
  std::vector<Control*> children_;
  std::unique_ptr<Peer> peer_;
  mutable int busy_ = 0;  // own events running
};

// A handler that fails (a programming error such as a missing control-array element) ends there:
// the event boundary catches it and reports "Form.control: what happened", by default on stderr.
// Tests install their own reporter (nullptr: the default); the one in place before is returned.
std::function<void(const std::string&)> SetHandlerErrorReporter(std::function<void(const std::string&)> reporter);

namespace detail {
void ReportHandlerError(const Control& control, const char* what);
// The control that has `handle`, while it lives.
Control* ControlByHandle(intptr_t handle);

// Marks a handler of a form as running (deferred destruction waits for it).
class HandlerScope {
 public:
  explicit HandlerScope(const Form* form);
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  Form* form_;
};
}  // namespace detail

template <class... EventArgs, class... Args>
void Control::Raise(const Event<EventArgs...>& event, Args&&... args) const {
  if (!event) return;
  detail::HandlerScope scope(form_);
  ++busy_;
  try {
    event(std::forward<Args>(args)...);
  } catch (const std::exception& error) {
    detail::ReportHandlerError(*this, error.what());
  } catch (...) {
    detail::ReportHandlerError(*this, "unknown error");
  }
  --busy_;
}

}  // namespace tk
