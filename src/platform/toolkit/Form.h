#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/surface/Surface.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Units.h"

namespace tk {

class Menu;
class MenuPainter;
class ControlArrayBase;

// Whether a window's object is made anew at each opening (its variables do not outlive it) or kept,
// with its variables, until the program ends.
enum class FormLifetime { Fresh, Kept };

enum FormShowModes { vbModeless = 0, vbModal = 1 };
enum WindowStates { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
enum FormBorderStyles {
  vbBSNone = 0,
  vbFixedSingle = 1,
  vbSizable = 2,
  vbFixedDialog = 3,
  vbFixedToolWindow = 4,
  vbSizableToolWindow = 5
};
// Why a form is being unloaded (QueryUnload).
enum UnloadModes { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2 };
enum StartUpPositions { vbStartUpManual = 0, vbStartUpOwner = 1, vbStartUpScreen = 2, vbStartUpWindowsDefault = 3 };

class Form;
void Load(Form& form);
bool Unload(Form& form, int unloadMode);
namespace detail {
void FormDestroyed(Form* form);
}

// How the menus of a window look when a style of the program replaces the system's (colours in
// 0x00BBGGRR, system colours allowed). Without it the menus look as the desktop draws them.
struct MenuStyle {
  bool custom = false;
  uint32_t background = vbMenuBar;
  uint32_t text = vbMenuText;
  uint32_t highlight = vbHighlight;
  uint32_t highlightText = vbHighlightText;
  uint32_t checkMark = vbMenuText;
  FontSpec font;

  bool operator==(const MenuStyle&) const = default;
};

// A window of the program. Each window is a class derived from Form with its controls as members;
// the constructor sets the initial properties and wires the events.
class Form : public Control {
 public:
  enum class State { NotLoaded, Loading, Loaded, Unloading, Dead };

  explicit Form(std::string name, FormLifetime lifetime = FormLifetime::Fresh);
  ~Form() override;
  const char* Kind() const override { return "Form"; }
  bool IsContainer() const override { return true; }

  // Show loads the form first; a modal Show returns when the form is hidden or unloaded, at once
  // (the form loaded but not shown) once the program's end is asked (platform::EndRequested,
  // EndSession).
  void Show(int modal = vbModeless, Form* owner = nullptr);
  void Hide();
  bool IsLoaded() const { return state_ == State::Loaded || state_ == State::Loading; }
  State LoadState() const { return state_; }
  FormLifetime Lifetime() const { return lifetime_; }
  bool IsModal() const { return modalDepth_ > 0; }
  Form* Owner() const { return owner_; }

  const std::string& Caption() const;
  void SetCaption(const std::string& caption);
  int WindowState() const;
  void SetWindowState(int state);
  int BorderStyle() const;
  void SetBorderStyle(int style);
  bool ControlBox() const;
  void SetControlBox(bool on);
  bool MinButton() const;
  void SetMinButton(bool on);
  bool MaxButton() const;
  void SetMaxButton(bool on);
  bool ShowInTaskbar() const;
  void SetShowInTaskbar(bool on);
  int StartUpPosition() const;
  void SetStartUpPosition(int position);
  // Keys reach the form's key events before the control's.
  bool KeyPreview() const;
  void SetKeyPreview(bool on);
  // Kept above the other windows (the desktop's "above" state); changed in place while shown.
  bool Topmost() const;
  void SetTopmost(bool on);
  // Full screen over a rectangle (twips), which becomes the window's outer geometry: no frame, and
  // the desktop asked to keep its panels below the window there. The border style is kept for
  // when it ends; ending it gives the frame back and leaves the window where it is.
  bool FullScreen() const;
  void SetFullScreen(double left, double top, double width, double height);
  void EndFullScreen();
  int Opacity() const;  // 0..255
  void SetOpacity(int alpha);
  const PictureRef& Icon() const;
  void SetIcon(const PictureRef& icon);
  int ScaleMode() const;
  // Twips or pixels; other modes are refused (false, the mode stays).
  bool SetScaleMode(int mode);
  // The client area in the form's scale.
  double ScaleWidth() const;
  double ScaleHeight() const;

  Control* ActiveControl() const { return activeControl_; }
  // Every control of the form, in creation order (control-array elements included).
  const std::vector<Control*>& Controls() const { return controls_; }
  // The menus of the bar, in creation order.
  std::vector<Menu*> MenuBar() const;
  const MenuStyle& GetMenuStyle() const { return f_.menuStyle; }
  void SetMenuStyle(const MenuStyle& style);
  // The program draws this window's owner-drawn menu items while its painter lives (an empty
  // pointer: the toolkit draws every item plainly). While a painter is set the menu style above is
  // not used.
  std::shared_ptr<MenuPainter> GetMenuPainter() const { return menuPainter_.lock(); }
  void SetMenuPainter(std::weak_ptr<MenuPainter> painter);
  // The colour (0x00BBGGRR, system colours allowed) behind owner-drawn menus: the bar's, and the
  // drop-downs' too with subMenus. Until set, the desktop's menu colour.
  uint32_t MenuBackColor() const { return menuBackColor_; }
  bool MenuBackColorInDropDowns() const { return menuBackInDropDowns_; }
  void SetMenuBackColor(uint32_t color, bool subMenus);

  // Text extent in the form's font, in the form's scale.
  double TextWidth(const std::string& text) const;
  double TextHeight(const std::string& text) const;

  // Shows a menu at a point (form scale; negative: at the mouse) and returns when it closes; the
  // chosen item's Click runs before it returns.
  void PopupMenu(Menu& menu, int flags = 0, double x = -1, double y = -1);
  // Opens a menu of the bar as its access key would.
  void OpenMenu(Menu& menu);
  // Puts the shown window in front of the others; flashes it in the taskbar. Nothing when hidden.
  void BringToFront();
  void Alert();

  // A public operation that CallByName can reach.
  void Expose(const std::string& procedure, std::function<void()> operation);
  bool HasProcedure(const std::string& procedure) const;

  double UnitsPerPixelX() const override;
  double UnitsPerPixelY() const override;

  Event<> Load;
  Event<int&, int> QueryUnload;  // Cancel, UnloadMode
  Event<int&> Unload;            // Cancel
  Event<> Activate;
  Event<> Deactivate;
  Event<> Resize;
  Event<int, int> MouseWheel;  // key flags (MK_*), delta (multiples of 120)

  // Window frame sizes in twips (borders, caption, menu bar) for the current style.
  double FrameWidth() const;
  double FrameHeight() const;

  // The constructor has set the initial properties: from now on, touching a property loads the form.
  void EndDesign() { designing_ = false; }

  // Runs a procedure made public with Expose (see CallByName).
  bool CallProcedure(const std::string& procedure);

  // For the display backend: what the user did to the window.
  void UserResized(int clientWidthPx, int clientHeightPx);
  void UserMoved(int leftPx, int topPx);
  void UserChangedWindowState(int state);

 protected:
  void GeometryChanged(bool sizeChanged) override;

 private:
  friend class Control;
  friend class ControlArrayBase;
  friend class detail::HandlerScope;

  friend void Load(Form& form);
  friend bool Unload(Form& form, int unloadMode);
  friend void detail::FormDestroyed(Form* form);

  void AddControl(Control* control);
  void RemoveControl(Control* control);
  void AddArray(ControlArrayBase* array);
  void RemoveArray(ControlArrayBase* array);
  void HideWindow();
  void RunModal();

  struct FormProps {
    std::string caption;
    int windowState = vbNormal;
    int borderStyle = vbSizable;
    bool controlBox = true, minButton = true, maxButton = true, showInTaskbar = true;
    int startUpPosition = vbStartUpWindowsDefault;
    bool keyPreview = false;
    bool topmost = false;
    bool fullScreen = false;
    int opacity = 255;
    PictureRef icon;
    int scaleMode = vbTwips;
    MenuStyle menuStyle;
  };

  FormProps f_;
  FormLifetime lifetime_;
  State state_ = State::NotLoaded;
  bool designing_ = true;
  bool unloadEventsRunning_ = false;
  int handlerDepth_ = 0;
  int modalDepth_ = 0;
  Form* owner_ = nullptr;
  Control* activeControl_ = nullptr;
  std::weak_ptr<MenuPainter> menuPainter_;
  uint32_t menuBackColor_ = vbMenuBar;
  bool menuBackInDropDowns_ = true;
  std::vector<Control*> controls_;
  std::vector<ControlArrayBase*> arrays_;
  std::map<std::string, std::function<void()>> procedures_;  // keys in lower case
};

// VB's Load and Unload statements. Unload returns false when a handler cancelled it; unloading
// from inside the form's own handlers is fine: the object outlives the handlers on the stack.
void Load(Form& form);
bool Unload(Form& form, int unloadMode);
inline bool Unload(Form& form) {
  return Unload(form, vbFormCode);
}

}  // namespace tk
