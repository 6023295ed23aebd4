// The toolbar's buttons: a left click runs the button's menu command, a right press opens the
// command's sub-menu at the pointer (or runs a related command), and afterwards the hidden focus
// box takes the keys back. The buttons' colours are set by the commands themselves, so a menu
// choice and a button press look the same.
#include <iterator>
#include <span>

#include "mainwindow/frmMain.h"

namespace {

using Command = void (frmMain::*)();
using Item = tk::Menu frmMain::*;
using ui::ToolbarButton;

constexpr Item kDoublePageExtras[] = {&frmMain::menuBarra661,        &frmMain::menudoublepagseparation,
                                      &frmMain::menudoublepagShadow, &frmMain::mnuDoublePageIgualarSize,
                                      &frmMain::menuDoublePageV,     &frmMain::menuDoublePageShowLast,
                                      &frmMain::MenuMangaDoublePage, &frmMain::mnuDoublePageNativas};
constexpr Item kToolbarFrameExtras[] = {&frmMain::menubarra233, &frmMain::mnuBarraAumentar2};

struct ButtonAction {
  ToolbarButton button;
  Command left = nullptr;             // the click's command (nullptr: no click handler)
  Item leftWhileEnabled = nullptr;    // the click runs only while this item is enabled
  Command press = nullptr;            // a command that runs on any press but the right one
  Item popup = nullptr;               // the right press's sub-menu
  Item popupWhileEnabled = nullptr;   // the sub-menu opens only while this item is enabled
  Command right = nullptr;            // the right press's command, instead of a sub-menu
  std::span<const Item> extras = {};  // items shown only while the sub-menu is open from here
  bool focusAfterRight = false;
};

// In the order of ui::ToolbarButton.
constexpr ButtonAction kButtonActions[] = {
    {.button = ToolbarButton::cmdSig,
     .left = &frmMain::MenuSiguiente_Click,
     .popup = &frmMain::mnupopupnextcb0,
     .popupWhileEnabled = &frmMain::mnuNextCBFile},
    {.button = ToolbarButton::cmdAnt,
     .left = &frmMain::PreviousPageByReader,
     .popup = &frmMain::mnupopupprevcb0,
     .popupWhileEnabled = &frmMain::mnuPrevCBFile},
    {.button = ToolbarButton::cmdAuto, .left = &frmMain::menuAutoShow_Click, .popup = &frmMain::menuAutoShowMain},
    {.button = ToolbarButton::cmdFullScreen,
     .left = &frmMain::menuFullScreen_Click,
     .leftWhileEnabled = &frmMain::MenuFullScreen,
     .popup = &frmMain::MenuFullScreenIndice},
    {.button = ToolbarButton::cmdPreviews,
     .left = &frmMain::mnuPreviews_Click,
     .leftWhileEnabled = &frmMain::mnuPreviews},
    {.button = ToolbarButton::cmdDoublePage,
     .left = &frmMain::menuDoublePage_Click,
     .popup = &frmMain::menuDoublePageIndex,
     .extras = kDoublePageExtras},
    {.button = ToolbarButton::cmdDoublePagePairs,
     .left = &frmMain::menuDoublePageChangePairs_Click,
     .leftWhileEnabled = &frmMain::menuDoublePageChangePairs,
     .popup = &frmMain::menuDoublePageIndex,
     .extras = kDoublePageExtras},
    {.button = ToolbarButton::cmdAjustarAmbos, .left = &frmMain::menuVerAmbos_Click, .popup = &frmMain::menuZoomIndex},
    {.button = ToolbarButton::cmdAjustar, .left = &frmMain::MenuVerAncho_Click, .popup = &frmMain::menuZoomIndex},
    {.button = ToolbarButton::cmd100, .left = &frmMain::MenuVista100_Click, .popup = &frmMain::menuZoomIndex},
    {.button = ToolbarButton::cmdZoomMas, .left = &frmMain::MenuAumentar_Click, .popup = &frmMain::menuZoomIndex},
    {.button = ToolbarButton::cmdZoomMenos, .left = &frmMain::MenuReducir_Click, .popup = &frmMain::menuZoomIndex},
    {.button = ToolbarButton::cmdModoZoom, .left = &frmMain::cmdModoZoom_Click, .popup = &frmMain::menuLupa},
    {.button = ToolbarButton::cmdFilter, .left = &frmMain::mnuNormColor_Click, .right = &frmMain::mnuConfNorm_Click},
    {.button = ToolbarButton::cmdTrans,
     .left = &frmMain::mnuTrans_Click,
     .right = &frmMain::mnuTrans_Click,
     .focusAfterRight = true},
    {.button = ToolbarButton::cmdGirarHorario,
     .press = &frmMain::menuGirarHorario_Click,
     .right = &frmMain::menuGirarAntihorario_Click,
     .focusAfterRight = true},
    {.button = ToolbarButton::CmdReduceMargin,
     .left = &frmMain::ToggleReduceMargin,
     .popup = &frmMain::mnuReduceMargin0},
};
static_assert(std::size(kButtonActions) == ui::kToolbarButtons);

constexpr const ButtonAction& ActionOf(ToolbarButton button) {
  return kButtonActions[static_cast<size_t>(button)];
}

constexpr bool ActionsInEnumOrder() {
  for (size_t i = 0; i < std::size(kButtonActions); ++i)
    if (static_cast<size_t>(kButtonActions[i].button) != i) return false;
  return true;
}
static_assert(ActionsInEnumOrder());

// Shows items for the lifetime of a pop-up and hides them again on every way out, so the menu bar
// never shows them, even when the chosen command fails.
class ShownWhileOpen {
 public:
  ShownWhileOpen(frmMain& form, std::span<const Item> items) : form_(form), items_(items) {
    for (Item item : items_) (form_.*item).SetVisible(true);
  }
  ~ShownWhileOpen() {
    for (Item item : items_) (form_.*item).SetVisible(false);
  }
  ShownWhileOpen(const ShownWhileOpen&) = delete;
  ShownWhileOpen& operator=(const ShownWhileOpen&) = delete;

 private:
  frmMain& form_;
  std::span<const Item> items_;
};

}  // namespace

void frmMain::WireToolbarButtons() {
  for (const ButtonAction& action : kButtonActions) {
    tk::CommandButton& button = ToolbarButtonOf(action.button);
    const ToolbarButton which = action.button;
    if (action.left != nullptr) button.Click = [this, which] { ToolbarButton_Click(which); };
    button.MouseDown = [this, which](int b, int, double, double) { ToolbarButton_MouseDown(which, b); };
  }
  frmControles.MouseDown = [this](int b, int s, double x, double y) { frmControles_MouseDown(b, s, x, y); };
}

void frmMain::ToolbarButton_Click(ui::ToolbarButton button) {
  const ButtonAction& action = ActionOf(button);
  if (action.left == nullptr) return;
  const bool runs = action.leftWhileEnabled == nullptr || (this->*action.leftWhileEnabled).Enabled();
  if (runs) (this->*action.left)();
  // The pairs button does nothing at all while its item is disabled.
  if (!runs && button == ToolbarButton::cmdDoublePagePairs) return;
  FocusCmdHaveFocus();
}

// What a press on the toolbar asks, for when it must wait: a pop-up opens at once; a left press
// that only leads to the click asks nothing of its own.
frmMain::InputAsk frmMain::ToolbarPressAsk(const tk::Control& target, int Button) {
  const bool right = Button == tk::vbRightButton;
  if (&target == &frmControles) return right ? InputAsk{.opensMenu = true} : InputAsk{viewer::AskKind::Follow};
  for (const ButtonAction& action : kButtonActions) {
    if (&ToolbarButtonOf(action.button) != &target) continue;
    // The rotation button's press is its command.
    if (!right) return action.press != nullptr ? InputAsk{.command = true} : InputAsk{viewer::AskKind::Follow};
    if (action.right != nullptr) return {};
    return action.popup != nullptr ? InputAsk{.opensMenu = true} : InputAsk{viewer::AskKind::Follow};
  }
  return {};
}

void frmMain::ToolbarButton_MouseDown(ui::ToolbarButton button, int Button) {
  const ButtonAction& action = ActionOf(button);
  if (Button != tk::vbRightButton) {
    // The rotation button acts on the press, not on the release.
    if (action.press == nullptr) return;
    (this->*action.press)();
    FocusCmdHaveFocus();
    return;
  }
  if (action.right != nullptr) {
    (this->*action.right)();
    if (action.focusAfterRight) FocusCmdHaveFocus();
    return;
  }
  if (action.popup == nullptr) return;
  if (action.popupWhileEnabled != nullptr && !(this->*action.popupWhileEnabled).Enabled()) return;
  ShownWhileOpen extras(*this, action.extras);
  ShowStyledPopup(this->*action.popup);
}

void frmMain::cmdSig_Click() {
  ToolbarButton_Click(ToolbarButton::cmdSig);
}

void frmMain::cmdAnt_Click() {
  ToolbarButton_Click(ToolbarButton::cmdAnt);
}

void frmMain::frmControles_MouseDown(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
  if (Button != tk::vbRightButton) return;
  ShownWhileOpen extras(*this, kToolbarFrameExtras);
  ShowStyledPopup(mnuBarra);
}
