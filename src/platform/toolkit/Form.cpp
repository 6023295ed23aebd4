/*
 * Takes a window through loading, showing, hiding and unloading, and keeps its properties, sizes
 * and menus. Showing a hidden form has the backend create its peers, and hiding it destroys them,
 * while the form's own values stay. Setters called by the program store a value and report it
 * through Changed; the User... methods take in what the window system has already done and report
 * nothing back. An event handler may hide or unload the very form that raised it, so state and
 * visibility are tested again after events.
 */
#include "platform/toolkit/Form.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/EndRequest.h"
#include "platform/surface/TextMetrics.h"
#include "platform/toolkit/Backend.h"
#include "platform/toolkit/ControlArray.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/FormsInternal.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/ModalHost.h"
#include "platform/toolkit/Units.h"

namespace tk {
namespace {

std::string Lower(const std::string& text) {
  std::string out = text;
  // tolower is undefined for negative values, so each char passes through unsigned char first.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Frame metrics in pixels by border style: {each border, caption}.
struct FrameMetrics {
  int border;
  int caption;
};

FrameMetrics MetricsFor(int borderStyle) {
  switch (borderStyle) {
    case vbBSNone:
      return {0, 0};
    case vbFixedSingle:
    case vbFixedDialog:
      return {3, 19};
    case vbFixedToolWindow:
      return {3, 15};
    case vbSizableToolWindow:
      return {4, 15};
    default:
      return {4, 19};
  }
}

constexpr int kMenuBarPixels = 19;

// Peers go children first, so no widget outlives its parent's peer by accident.
void DestroyPeers(Control& control) {
  for (Control* child : control.Children()) DestroyPeers(*child);
  control.SetPeer(nullptr);
}

}  // namespace

Form::Form(std::string name, FormLifetime lifetime) : Control(nullptr, std::move(name)), lifetime_(lifetime) {
  BecomeForm(this);
  // Written straight into the fields, so no change is reported and no Resize raised. At 15 twips a
  // pixel the size is 320 by 240 pixels.
  p_.visible = false;
  p_.width = 4800;
  p_.height = 3600;
}

Form::~Form() {
  for (Control* child : Children()) DestroyPeers(*child);
  detail::FormDestroyed(this);
}

void Form::AddControl(Control* control) {
  controls_.push_back(control);
}

void Form::RemoveControl(Control* control) {
  std::erase(controls_, control);
  // Otherwise the form would go on pointing at a control that has left it.
  if (activeControl_ == control) activeControl_ = nullptr;
}

void Form::AddArray(ControlArrayBase* array) {
  arrays_.push_back(array);
}
void Form::RemoveArray(ControlArrayBase* array) {
  std::erase(arrays_, array);
}

// Works only from NotLoaded: a second call, a call from the form's own Load handler or one on a
// Dead form returns at once.
void Load(Form& form) {
  if (form.state_ != Form::State::NotLoaded) return;
  form.designing_ = false;
  form.state_ = Form::State::Loading;
  detail::RegisterLoaded(&form);
  for (Control* control : form.controls_) control->FormLoaded();
  form.Raise(form.Load);
  // A handler that unloaded the form has left another state behind, which must not be overwritten
  // with Loaded.
  if (form.state_ == Form::State::Loading) form.state_ = Form::State::Loaded;
}

// Returns false only when a handler cancelled. A form that is not loaded, or whose unload events
// are running, gives true without raising anything, so a handler that unloads its own form does
// not start the events again.
bool Unload(Form& form, int unloadMode) {
  if (!form.IsLoaded() || form.unloadEventsRunning_) return true;
  int cancel = 0;
  form.unloadEventsRunning_ = true;
  form.Raise(form.QueryUnload, cancel, unloadMode);
  // A cancel in QueryUnload skips the Unload event. Up to the test below nothing has been taken
  // down, so a cancelled form stays as it was.
  if (cancel == 0) form.Raise(form.Unload, cancel);
  form.unloadEventsRunning_ = false;
  if (cancel != 0) return false;
  form.state_ = Form::State::Unloading;
  form.HideWindow();
  for (ControlArrayBase* array : form.arrays_) array->UnloadRuntimeElements();
  form.activeControl_ = nullptr;
  detail::UnregisterLoaded(&form);
  // Load refuses a Dead form, so a Fresh one is used once. It is handed to Bury instead of being
  // deleted here, because the handler that asked for the unload may still be running in it. Other
  // forms return to NotLoaded and can be loaded again.
  if (form.lifetime_ == FormLifetime::Fresh) {
    form.state_ = Form::State::Dead;
    detail::Bury(&form);
  } else {
    form.state_ = Form::State::NotLoaded;
  }
  return true;
}

void Form::Show(int modal, Form* owner) {
  designing_ = false;
  tk::Load(*this);
  // The Load handler may have unloaded the form.
  if (!IsLoaded()) return;
  // Showing an already shown form modally is refused, as the system did.
  if (modal == vbModal && (modalDepth_ > 0 || p_.visible)) return;
  // Nobody answers a modal window once the end is asked: it is not shown and returns unanswered,
  // its first activation (where a progress window starts its job) unrun. A signal asks it before
  // the loop reads its notice and the session's end begins. One shown before is hidden by the end
  // (EndSession).
  if (modal == vbModal && (SessionEnding() || platform::EndRequested())) return;
  // Without an owner argument the form keeps the one from an earlier Show.
  if (owner != nullptr) owner_ = owner;
  detail::HandlerScope guard(this);  // the object outlives its own Resize and modal loop
  if (modal == vbModal) {
    // While this is above zero, a second modal Show is refused and HideWindow ends the modal loop.
    ++modalDepth_;
    detail::PushModal(this);
  }
  if (!p_.visible) {
    p_.visible = true;
    if (auto* backend = detail::ActiveBackend()) backend->CreatePeers(*this);
    Raise(Resize);
  } else {
    BringToFront();  // showing a shown window brings it to the front
  }
  // The Resize handler may have hidden or unloaded the form, in which case no modal loop may
  // start.
  if (IsLoaded() && p_.visible) {
    detail::FormShown(this);
    if (modal == vbModal) RunModal();
  }
  // Tests the argument and not the form's state, so the push and the count are undone even when no
  // loop ran.
  if (modal == vbModal) {
    detail::PopModal(this);
    --modalDepth_;
  }
}

void Form::RunModal() {
  if (!IsLoaded() || !p_.visible) return;
  if (SessionEnding()) {
    // Nobody will answer it any more: it returns as if closed.
    HideWindow();
    return;
  }
  // An installed host takes the place of the backend's loop.
  if (ModalHost* host = CurrentModalHost()) {
    host->RunModal(*this);
  } else if (detail::Backend* backend = detail::ActiveBackend()) {
    backend->RunModalLoop(*this);
  } else {
    // Nothing can answer a modal window without a display; do not hang.
    std::fprintf(stderr, "pelmorad: modal window %s has no display; closed\n", Name().c_str());
    tk::Unload(*this);
  }
}

void Form::Hide() {
  Touch();
  HideWindow();
}

void Form::HideWindow() {
  if (!p_.visible) return;
  // Cleared before the peers go, so a nested call made while they are destroyed returns at the
  // top.
  p_.visible = false;
  DestroyPeers(*this);
  detail::FormHidden(this);
  // This lets the RunModalLoop call inside Show return: a modal window ends by being hidden,
  // whether through Hide or Unload.
  if (modalDepth_ > 0) {
    if (auto* backend = detail::ActiveBackend()) backend->EndModalLoop(*this);
  }
}

// Defines a getter and setter pair. Setting an equal value returns before Changed, so the window
// is not updated for nothing. Type serves as both result and parameter, hence the const references
// for the caption and the icon.
#define TK_FORM_PROPERTY(Type, Getter, Setter, field, aspect) \
  Type Form::Getter() const {                                 \
    Touch();                                                  \
    return f_.field;                                          \
  }                                                           \
  void Form::Setter(Type value) {                             \
    Touch();                                                  \
    if (f_.field == value) return;                            \
    f_.field = value;                                         \
    Changed(aspect);                                          \
  }
TK_FORM_PROPERTY(const std::string&, Caption, SetCaption, caption, Aspect::Text)
TK_FORM_PROPERTY(bool, ControlBox, SetControlBox, controlBox, Aspect::Look)
TK_FORM_PROPERTY(bool, MinButton, SetMinButton, minButton, Aspect::Look)
TK_FORM_PROPERTY(bool, MaxButton, SetMaxButton, maxButton, Aspect::Look)
TK_FORM_PROPERTY(bool, ShowInTaskbar, SetShowInTaskbar, showInTaskbar, Aspect::Look)
TK_FORM_PROPERTY(int, StartUpPosition, SetStartUpPosition, startUpPosition, Aspect::Look)
TK_FORM_PROPERTY(bool, KeyPreview, SetKeyPreview, keyPreview, Aspect::Look)
TK_FORM_PROPERTY(bool, Topmost, SetTopmost, topmost, Aspect::Look)
TK_FORM_PROPERTY(const PictureRef&, Icon, SetIcon, icon, Aspect::Look)
#undef TK_FORM_PROPERTY

int Form::ScaleMode() const {
  Touch();
  return f_.scaleMode;
}

// Returns false and keeps the old mode when the new one is not supported; setting the current mode
// again succeeds without a change. The window keeps its size, so no Resize follows.
bool Form::SetScaleMode(int mode) {
  Touch();
  if (!ScaleModeSupported(mode)) return false;
  if (f_.scaleMode != mode) {
    f_.scaleMode = mode;
    Changed(Aspect::Geometry);
  }
  return true;
}

int Form::WindowState() const {
  Touch();
  return f_.windowState;
}

void Form::SetWindowState(int state) {
  Touch();
  if (state < vbNormal || state > vbMaximized || f_.windowState == state) return;
  f_.windowState = state;
  Changed(Aspect::Geometry);
  if (IsLoaded()) Raise(Resize);
}

int Form::BorderStyle() const {
  Touch();
  return f_.borderStyle;
}

void Form::SetBorderStyle(int style) {
  Touch();
  if (style < vbBSNone || style > vbSizableToolWindow || f_.borderStyle == style) return;
  f_.borderStyle = style;
  Changed(Aspect::Look);
}

bool Form::FullScreen() const {
  Touch();
  return f_.fullScreen;
}

void Form::SetFullScreen(double left, double top, double width, double height) {
  Touch();
  // Set before GeometryChanged, because FrameWidth and FrameHeight read it: the Resize handler
  // must already see a client area without borders and caption.
  f_.fullScreen = true;
  Changed(Aspect::Look);
  p_.left = left;
  p_.top = top;
  p_.width = std::clamp(width, 0.0, kMaxExtentTwips);
  p_.height = std::clamp(height, 0.0, kMaxExtentTwips);
  GeometryChanged(true);  // the frame's room belongs to the client area now
}

void Form::EndFullScreen() {
  Touch();
  if (!f_.fullScreen) return;
  // Only the flag goes back. The form keeps the full-screen position and size until the caller
  // sets others.
  f_.fullScreen = false;
  Changed(Aspect::Look);
  GeometryChanged(true);
}

int Form::Opacity() const {
  Touch();
  return f_.opacity;
}

void Form::SetOpacity(int alpha) {
  Touch();
  alpha = std::clamp(alpha, 0, 255);
  if (f_.opacity == alpha) return;
  f_.opacity = alpha;
  Changed(Aspect::Look);
}

double Form::FrameWidth() const {
  FrameMetrics m = MetricsFor(f_.fullScreen ? vbBSNone : f_.borderStyle);
  return 2 * m.border * TwipsPerPixelX();
}

double Form::FrameHeight() const {
  FrameMetrics m = MetricsFor(f_.fullScreen ? vbBSNone : f_.borderStyle);
  bool menuBar = false;
  for (Menu* menu : MenuBar()) menuBar = menuBar || menu->p_.visible;
  // With 4 pixel borders and a 19 pixel caption this is 27 pixels, or 46 once at least one
  // top-level menu is visible. The menu bar counts in full screen too.
  return (2 * m.border + m.caption + (menuBar ? kMenuBarPixels : 0)) * TwipsPerPixelY();
}

double Form::UnitsPerPixelX() const {
  return f_.scaleMode == vbPixels ? 1.0 : TwipsPerPixelX();
}
double Form::UnitsPerPixelY() const {
  return f_.scaleMode == vbPixels ? 1.0 : TwipsPerPixelY();
}

double Form::ScaleWidth() const {
  Touch();
  // For a width of 4800 with 4 pixel borders at 15 twips a pixel: 4800 - 120 = 4680 twips, which
  // is 312 in pixel mode. A form smaller than its frame gives 0, not a negative size.
  double twips = std::max(0.0, p_.width - FrameWidth());
  return twips / TwipsPerPixelX() * UnitsPerPixelX();
}

double Form::ScaleHeight() const {
  Touch();
  double twips = std::max(0.0, p_.height - FrameHeight());
  return twips / TwipsPerPixelY() * UnitsPerPixelY();
}

void Form::GeometryChanged(bool sizeChanged) {
  Changed(Aspect::Geometry);
  // A mere move raises no Resize.
  if (sizeChanged && IsLoaded()) Raise(Resize);
}

// The reverse of ScaleWidth and ScaleHeight: the client area's pixels plus the frame give the
// outer size that p_ holds.
void Form::UserResized(int clientWidthPx, int clientHeightPx) {
  double width = clientWidthPx * TwipsPerPixelX() + FrameWidth();
  double height = clientHeightPx * TwipsPerPixelY() + FrameHeight();
  // When the window system reports back a size the program has just set, the values are equal and
  // Resize is not raised a second time.
  if (width == p_.width && height == p_.height) return;
  p_.width = width;
  p_.height = height;
  if (IsLoaded()) Raise(Resize);
}

void Form::UserMoved(int leftPx, int topPx) {
  p_.left = leftPx * TwipsPerPixelX();
  p_.top = topPx * TwipsPerPixelY();
}

void Form::UserChangedWindowState(int state) {
  if (f_.windowState == state) return;
  f_.windowState = state;
  if (IsLoaded()) Raise(Resize);
}

void Form::SetMenuStyle(const MenuStyle& style) {
  Touch();
  if (f_.menuStyle == style) return;
  f_.menuStyle = style;
  Changed(Aspect::Look);
}

void Form::SetMenuPainter(std::weak_ptr<MenuPainter> painter) {
  Touch();
  // Held weakly, so the form does not keep the painter alive; whoever made it must.
  menuPainter_ = std::move(painter);
  Changed(Aspect::Look);
}

void Form::SetMenuBackColor(uint32_t color, bool subMenus) {
  Touch();
  if (menuBackColor_ == color && menuBackInDropDowns_ == subMenus) return;
  menuBackColor_ = color;
  menuBackInDropDowns_ = subMenus;
  Changed(Aspect::Look);
}

std::vector<Menu*> Form::MenuBar() const {
  std::vector<Menu*> menus;
  for (Control* child : Children()) {
    // Direct children only, hidden menus included; the items below each menu are not part of the
    // bar.
    if (auto* menu = dynamic_cast<Menu*>(child)) menus.push_back(menu);
  }
  return menus;
}

double Form::TextWidth(const std::string& text) const {
  Touch();
  return MeasureText(p_.font, text, LayoutDpi()).width * UnitsPerPixelX();
}

double Form::TextHeight(const std::string& text) const {
  Touch();
  return MeasureText(p_.font, text, LayoutDpi()).height * UnitsPerPixelY();
}

namespace {

// Whether an item is still one of the menu's items, at any depth. Only addresses are compared, so
// an item destroyed meanwhile is never touched.
bool HoldsItem(const Menu& menu, const Menu* item) {
  for (Menu* child : menu.Items()) {
    if (child == item || HoldsItem(*child, item)) return true;
  }
  return false;
}

}  // namespace

void Form::PopupMenu(Menu& menu, int /*flags*/, double x, double y) {
  Touch();
  Menu* chosen = nullptr;
  if (ModalHost* host = CurrentModalHost()) {
    chosen = host->PopupMenu(*this, menu);
  } else if (detail::Backend* backend = detail::ActiveBackend()) {
    // Positions arrive in the form's scale units and go on as whole pixels: 150 twips at 15 a
    // pixel become 10. Any negative value is passed as -1.
    int xPx = x < 0 ? -1 : static_cast<int>(std::nearbyint(x / UnitsPerPixelX()));
    int yPx = y < 0 ? -1 : static_cast<int>(std::nearbyint(y / UnitsPerPixelY()));
    chosen = backend->PopupMenu(*this, menu, xPx, yPx);
  }
  // The menu ran its own event loop: a timer may have unloaded the chosen run-time item.
  if (chosen != nullptr && HoldsItem(menu, chosen) && chosen->IsEnabledInTree()) input::Command(*chosen);
}

void Form::OpenMenu(Menu& menu) {
  Touch();
  if (ModalHost* host = CurrentModalHost()) {
    host->OpenMenu(*this, menu);
  } else if (detail::Backend* backend = detail::ActiveBackend()) {
    backend->OpenMenu(*this, menu);
  }
}

void Form::BringToFront() {
  // A form without a peer, such as a hidden one, has no window to raise, and the call does
  // nothing.
  if (Peer* peer = GetPeer()) peer->BringToFront();
}

void Form::Alert() {
  if (Peer* peer = GetPeer()) peer->Alert();
}

void Form::Expose(const std::string& procedure, std::function<void()> operation) {
  // Exposing a name again, in whatever case, replaces the earlier operation.
  procedures_[Lower(procedure)] = std::move(operation);
}

bool Form::HasProcedure(const std::string& procedure) const {
  return procedures_.count(Lower(procedure)) != 0;
}

bool Form::CallProcedure(const std::string& procedure) {
  auto it = procedures_.find(Lower(procedure));
  if (it == procedures_.end()) return false;
  // Run from a copy: the operation may expose its own name again, which would otherwise destroy
  // the function while it runs.
  std::function<void()> operation = it->second;
  detail::HandlerScope scope(this);
  operation();
  return true;
}

}  // namespace tk
