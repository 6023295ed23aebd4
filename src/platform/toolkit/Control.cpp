/*
 * Implements what controls and forms share: property storage, registration, focus and the handler
 * scope. Getters and plain setters go through Touch first, which loads the form on demand; a
 * setter then compares, stores into p_ and calls Changed, which passes the aspect to the peer if
 * there is one. Construction enters the control in the handle map, its parent's children and its
 * form, and destruction takes it out again. Raise, in the header, opens a HandlerScope around each
 * handler and sends exceptions to ReportHandlerError.
 */
#include "platform/toolkit/Control.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/WindowHandles.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/FormsInternal.h"
#include "platform/toolkit/Units.h"

namespace tk {
namespace {

// The counter moves in steps of 4: 0x1000, 0x1004, 0x1008. Being atomic, it gives controls made on
// different threads different numbers.
intptr_t NextHandle() {
  static std::atomic<uint32_t> next{0x1000};
  return platform::MakeWindowHandle(static_cast<int32_t>(getpid()), next.fetch_add(4));
}

// The living controls by handle: handles are never given twice, addresses are.
struct LivingControls {
  std::mutex mutex;
  std::unordered_map<intptr_t, Control*> byHandle;
};

LivingControls& Living() {
  static LivingControls living;
  return living;
}

double ClampExtent(double twips) {
  return std::clamp(twips, 0.0, kMaxExtentTwips);
}

std::function<void(const std::string&)>& HandlerErrorReporter() {
  static std::function<void(const std::string&)> reporter;
  return reporter;
}

}  // namespace

std::function<void(const std::string&)> SetHandlerErrorReporter(std::function<void(const std::string&)> reporter) {
  return std::exchange(HandlerErrorReporter(), std::move(reporter));
}

void detail::ReportHandlerError(const Control& control, const char* what) {
  // A control on a form is reported as "Form.control"; a form itself, or a control without a form,
  // by its name alone.
  std::string where = control.ParentForm() != nullptr && control.ParentForm() != &control
                          ? control.ParentForm()->Name() + "." + control.Name()
                          : control.Name();
  std::string message = where + ": " + what;
  if (HandlerErrorReporter())
    HandlerErrorReporter()(message);
  else
    std::fprintf(stderr, "pelmorad: %s\n", message.c_str());
}

Control::Control(Control* parent, std::string name) : parent_(parent), name_(std::move(name)), handle_(NextHandle()) {
  {
    const std::lock_guard lock(Living().mutex);
    Living().byHandle[handle_] = this;
  }
  if (parent_ == nullptr) return;
  // The form is copied from the parent once, here, so a form must have called BecomeForm before
  // its first child is constructed.
  form_ = parent_->form_;
  parent_->children_.push_back(this);
  if (form_ != nullptr) form_->AddControl(this);
}

// The handle goes first, so ControlByHandle cannot find a control that is being torn down. The
// peer goes next, while the parent and form still list the control.
Control::~Control() {
  {
    const std::lock_guard lock(Living().mutex);
    Living().byHandle.erase(handle_);
  }
  peer_.reset();
  if (parent_ == nullptr) return;
  std::erase(parent_->children_, this);
  if (form_ != nullptr) form_->RemoveControl(this);
}

void Control::SetPeer(std::unique_ptr<Peer> peer) {
  peer_ = std::move(peer);
}

void Control::Touch() const {
  if (form_ != nullptr && !form_->designing_ && form_->state_ == Form::State::NotLoaded) Load(*form_);
}

void Control::Changed(Aspect aspect) const {
  if (peer_) peer_->Sync(aspect);
}

void Control::GeometryChanged(bool /*sizeChanged*/) {
  Changed(Aspect::Geometry);
}

// Getters that return a reference point into p_, so a reference kept from Tag() or Font() shows
// later writes; copy the value to keep the old one.
#define TK_GETTER(Type, Name, field) \
  Type Control::Name() const {       \
    Touch();                         \
    return p_.field;                 \
  }
TK_GETTER(double, Left, left)
TK_GETTER(double, Top, top)
TK_GETTER(double, Width, width)
TK_GETTER(double, Height, height)
TK_GETTER(bool, Visible, visible)
TK_GETTER(bool, Enabled, enabled)
TK_GETTER(const std::string&, Tag, tag)
TK_GETTER(uint32_t, BackColor, backColor)
TK_GETTER(uint32_t, ForeColor, foreColor)
TK_GETTER(const FontSpec&, Font, font)
TK_GETTER(int, MousePointer, mousePointer)
TK_GETTER(const CursorRef&, MouseIcon, mouseIcon)
TK_GETTER(const std::string&, ToolTipText, toolTip)
TK_GETTER(bool, TabStop, tabStop)
TK_GETTER(int, TabIndex, tabIndex)
TK_GETTER(int, OLEDropMode, oleDropMode)
TK_GETTER(int, Appearance, appearance)
#undef TK_GETTER

// A setter that stores the value and tells the peer when it changed.
#define TK_SETTER(Type, Name, field, aspect) \
  void Control::Name(Type value) {           \
    Touch();                                 \
    if (p_.field == value) return;           \
    p_.field = std::move(value);             \
    Changed(aspect);                         \
  }
TK_SETTER(const std::string&, SetTag, tag, Aspect::Look)
TK_SETTER(uint32_t, SetBackColor, backColor, Aspect::Look)
TK_SETTER(uint32_t, SetForeColor, foreColor, Aspect::Look)
TK_SETTER(int, SetMousePointer, mousePointer, Aspect::Cursor)
TK_SETTER(CursorRef, SetMouseIcon, mouseIcon, Aspect::Cursor)
TK_SETTER(const std::string&, SetToolTipText, toolTip, Aspect::Look)
TK_SETTER(bool, SetTabStop, tabStop, Aspect::Look)
TK_SETTER(int, SetTabIndex, tabIndex, Aspect::Look)
TK_SETTER(int, SetOLEDropMode, oleDropMode, Aspect::Look)
TK_SETTER(int, SetAppearance, appearance, Aspect::Look)
#undef TK_SETTER

void Control::SetFont(const FontSpec& font) {
  Touch();
  if (p_.font == font) return;
  p_.font = font;
  Changed(Aspect::Look);
  FontChanged();
}

void Control::SetLeft(double twips) {
  Touch();
  if (p_.left == twips) return;
  p_.left = twips;
  GeometryChanged(false);
}

// Each setter tests and reports for itself, so a move that alters all four values calls
// GeometryChanged four times, twice with sizeChanged true.
void Control::Move(double left, double top, double width, double height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

void Control::SetTop(double twips) {
  Touch();
  if (p_.top == twips) return;
  p_.top = twips;
  GeometryChanged(false);
}

void Control::SetWidth(double twips) {
  Touch();
  // Clamped before the comparison: writing -50 to a control whose width is already 0 is no change
  // and reports nothing.
  twips = ClampExtent(twips);
  if (p_.width == twips) return;
  p_.width = twips;
  GeometryChanged(true);
}

void Control::SetHeight(double twips) {
  Touch();
  twips = ClampExtent(twips);
  if (p_.height == twips) return;
  p_.height = twips;
  GeometryChanged(true);
}

void Control::SetVisible(bool visible) {
  // A form is shown and hidden by Show and Hide, so this branch returns before the flag is written
  // here.
  if (form_ == this) {
    auto* form = static_cast<Form*>(this);
    visible ? form->Show() : form->Hide();
    return;
  }
  Touch();
  if (p_.visible == visible) return;
  p_.visible = visible;
  Changed(Aspect::Visible);
}

void Control::SetEnabled(bool enabled) {
  Touch();
  if (p_.enabled == enabled) return;
  p_.enabled = enabled;
  Changed(Aspect::Enabled);
  EnabledChanged();
  // Children of a container follow its state on screen.
  for (Control* child : children_) child->Changed(Aspect::Enabled);
}

// Reads the flags without Touch, so asking does not load the form. A control without a form is not
// shown, whatever its own flag says.
bool Control::IsShown() const {
  for (const Control* c = this; c != nullptr; c = c->parent_) {
    if (!c->p_.visible) return false;
  }
  return form_ != nullptr && form_->p_.visible;
}

// A container never alters its children's own flags, so the chain is walked: an enabled button in
// a disabled frame gives false.
bool Control::IsEnabledInTree() const {
  for (const Control* c = this; c != nullptr; c = c->parent_) {
    if (!c->p_.enabled) return false;
  }
  return true;
}

bool Control::CanTakeFocus() const {
  return true;
}

bool Control::SetFocus() {
  Touch();
  // All refusals come before any event is raised, so a failed attempt leaves the old control's
  // Validate unrun.
  if (form_ == nullptr || !CanTakeFocus() || !IsShown() || !IsEnabledInTree()) return false;
  if (form_ == this) {
    detail::SetActiveForm(form_);
    return true;
  }
  // The peer takes the focus only after Validate has let it go; a cancel leaves the display's
  // focus alone.
  if (!MoveFocusHere()) return false;
  if (peer_) peer_->TakeFocus();
  return true;
}

bool Control::MoveFocusHere() {
  Control* old = form_->activeControl_;
  // Focus arriving where it already is succeeds without events, so a repeated report does not
  // raise GotFocus again.
  if (old == this) return true;
  if (old != nullptr) {
    bool cancel = false;
    old->Raise(old->Validate, cancel);
    if (cancel) return false;
  }
  // Set before both events, so the LostFocus and GotFocus handlers already find the new control as
  // the active one.
  form_->activeControl_ = this;
  if (old != nullptr) old->Raise(old->LostFocus);
  Raise(GotFocus);
  return true;
}

void Control::Refresh() {
  Touch();
  if (peer_) peer_->Repaint();
}

void Control::UpdateNow() {
  Touch();
  if (peer_) peer_->PaintPending();
}

double Control::UnitsPerPixelX() const {
  return TwipsPerPixelX();
}
double Control::UnitsPerPixelY() const {
  return TwipsPerPixelY();
}

void Control::CopyPropertiesFrom(const Control& other) {
  // Only the common properties are copied; name, index, handle, children and peer stay the
  // element's own. No setter runs, so the peer is not told.
  p_ = other.p_;
  p_.visible = false;  // a new element starts invisible and is placed by code
}

namespace detail {

Control* ControlByHandle(intptr_t handle) {
  // The lock covers just the lookup. It does not keep the control alive, so the caller must not
  // hold the pointer past the control's destruction.
  const std::lock_guard lock(Living().mutex);
  const auto found = Living().byHandle.find(handle);
  return found == Living().byHandle.end() ? nullptr : found->second;
}

HandlerScope::HandlerScope(const Form* form) : form_(const_cast<Form*>(form)) {
  // A depth and not a flag, because handlers nest: an event raised inside another brings it to 2,
  // and only the outer one's end returns it to 0.
  if (form_ != nullptr) ++form_->handlerDepth_;
  EnterHandler();
}

HandlerScope::~HandlerScope() {
  // Lowered before LeaveHandler, so whatever runs there no longer counts this handler on the form.
  if (form_ != nullptr) --form_->handlerDepth_;
  LeaveHandler();
}

}  // namespace detail
}  // namespace tk
