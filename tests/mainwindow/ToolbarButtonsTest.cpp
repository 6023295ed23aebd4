// The toolbar's buttons played through the toolkit's input on the hidden main window: which
// command or pop-up each press reaches, the items only the toolbar's pop-ups show, the focus
// hand-back, and the buttons' colours following their options.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/modMainStart.h"
#include "mainwindow/KeysFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "support/KeptAsks.h"
#include "ui/frmResources.h"

namespace {

// Presses the toolbar's buttons and compares what happened, in order, with one expected string.
// ButtonsMain puts recorders in place of some commands, and the fixture adds pop-ups and the focus
// box's focus to the same list, so a single comparison covers the command, the pop-up and the
// focus step. A test loads the window, queues an answer for a pop-up it expects, presses, and
// reads Calls. Between presses the list is cleared and the focus moved away. The last test loads
// the plain frmMain instead, so that the real commands change the colours.
class ButtonsMain : public RecordingMain {
 public:
  // Set by a test to make the matching command throw. The call is recorded before the throw, so
  // the list still shows that the command was reached.
  bool failPairs = false, failBigButtons = false;

  void mnuTrans_Click() override { calls.push_back("mnuTrans_Click"); }
  void menuDoublePageChangePairs_Click() override {
    calls.push_back("menuDoublePageChangePairs_Click");
    if (failPairs) throw std::runtime_error("the pairs cannot be changed");
  }
  void mnuBarraAumentar_Click() override {
    calls.push_back("mnuBarraAumentar_Click");
    if (failBigButtons) throw std::runtime_error("the buttons cannot grow");
  }
};

// The visible items of a menu, by name.
std::string VisibleItems(const tk::Menu& menu) {
  // Names are joined by one blank in menu order, so comparing the string checks order as well as
  // visibility. Members of a control array repeat their name.
  std::string names;
  for (const tk::Menu* item : menu.Items())
    if (item->Visible()) names += (names.empty() ? "" : " ") + item->Name();
  return names;
}

constexpr const char* kDoublePageBar = "menuDoublePage menuDoublePageChangePairs menuDoublePageConfig";
// The three items of kDoublePageBar, followed by the eight that are added for the toolbar.
constexpr const char* kDoublePageToolbar =
    "menuDoublePage menuDoublePageChangePairs menuDoublePageConfig menuBarra661 menudoublepagseparation "
    "menudoublepagShadow mnuDoublePageIgualarSize menuDoublePageV menuDoublePageShowLast MenuMangaDoublePage "
    "mnuDoublePageNativas";

class ToolbarButtonsTest : public KeysTest {
 protected:
  // Every menu item enabled, the window shown, the focus elsewhere; pop-ups and the focus box's
  // focus are written into the calls.
  ButtonsMain& Load() {
    ButtonsMain& form = LoadWindow<ButtonsMain>();
    // A disabled item can hold back its button's command, so all are enabled first and a test then
    // disables just the one it is about.
    for (tk::Control* control : form.Controls())
      if (auto* item = dynamic_cast<tk::Menu*>(control)) item->SetEnabled(true);
    form.Show();
    form.cmdHaveFocus.GotFocus = [&form] { form.calls.push_back("focus"); };
    FocusElsewhere(form);
    // Cleared last, so that nothing recorded during loading and showing counts towards the first
    // press.
    form.calls.clear();
    return form;
  }
  // The focus box reports only when it gains the focus. If it still had it from the last press,
  // the next one would record its command without "focus".
  static void FocusElsewhere(frmMain& form) { form.pctImageVisible.SetFocus(); }

  // The next pop-up closes unchosen, its name (and its shown items) recorded.
  void RecordPopup(ButtonsMain& form, std::string* items = nullptr) {
    // Must be called before the press that opens the pop-up. The visible items are read inside the
    // callback, while the menu is open, because the toolbar's extra items are hidden again
    // afterwards. The string behind items must live until then.
    host.OnPopup([&form, items](tk::Menu& menu) -> tk::Menu* {
      form.calls.push_back("popup " + menu.Name());
      if (items != nullptr) *items = VisibleItems(menu);
      return nullptr;
    });
  }
  // A press and release; the display raises a command button's Click on the left release.
  static void ClickWith(tk::CommandButton& button, int mouseButton) {
    tk::input::Reset();
    tk::input::MousePress(button, mouseButton, 0, 5, 5);
    tk::input::MouseRelease(button, mouseButton, 0, 5, 5);
    // The simulated release does not raise Click, so setting the value does it here. Right and
    // middle presses reach the mouse handlers alone.
    if (mouseButton == tk::vbLeftButton) button.SetValue(true);
  }
};

TEST_F(ToolbarButtonsTest, EachButtonReachesItsCommandOrPopup) {
  struct Case {
    // A pointer to member lets the table be written without a form; it is applied to the loaded
    // one later.
    tk::CommandButton frmMain::*button;
    const char* name;
    const char* left;
    const char* right;
    // Empty means that the press must record nothing. Only the rotation button gives a middle
    // press something to do.
    const char* middle = "";
  };
  // A command run from a left press is followed by the focus step, while a pop-up is not. The
  // right press on cmdFilter runs a command without that step, and cmdTrans does the same for left
  // and right.
  const Case cases[] = {
      {&frmMain::cmdSig, "cmdSig", "MenuSiguiente_Click, focus", "popup mnupopupnextcb0"},
      {&frmMain::cmdAnt, "cmdAnt", "MenuAnterior_Click, focus", "popup mnupopupprevcb0"},
      {&frmMain::cmdAuto, "cmdAuto", "menuAutoShow_Click, focus", "popup menuAutoShowMain"},
      {&frmMain::cmdFullScreen, "cmdFullScreen", "menuFullScreen_Click, focus", "popup MenuFullScreenIndice"},
      {&frmMain::cmdPreviews, "cmdPreviews", "mnuPreviews_Click, focus", ""},
      {&frmMain::cmdDoublePage, "cmdDoublePage", "menuDoublePage_Click, focus", "popup menuDoublePageIndex"},
      {&frmMain::cmdDoublePagePairs, "cmdDoublePagePairs", "menuDoublePageChangePairs_Click, focus",
       "popup menuDoublePageIndex"},
      {&frmMain::cmdAjustarAmbos, "cmdAjustarAmbos", "menuVerAmbos_Click, focus", "popup menuZoomIndex"},
      {&frmMain::cmdAjustar, "cmdAjustar", "MenuVerAncho_Click, focus", "popup menuZoomIndex"},
      {&frmMain::cmd100, "cmd100", "MenuVista100_Click, focus", "popup menuZoomIndex"},
      {&frmMain::cmdZoomMas, "cmdZoomMas", "MenuAumentar_Click, focus", "popup menuZoomIndex"},
      {&frmMain::cmdZoomMenos, "cmdZoomMenos", "MenuReducir_Click, focus", "popup menuZoomIndex"},
      {&frmMain::cmdModoZoom, "cmdModoZoom", "cmdModoZoom_Click, focus", "popup menuLupa"},
      {&frmMain::cmdFilter, "cmdFilter", "mnuNormColor_Click, focus", "mnuConfNorm_Click"},
      {&frmMain::cmdTrans, "cmdTrans", "mnuTrans_Click, focus", "mnuTrans_Click, focus"},
      {&frmMain::cmdGirarHorario, "cmdGirarHorario", "menuGirarHorario_Click, focus",
       "menuGirarAntihorario_Click, focus", "menuGirarHorario_Click, focus"},
      {&frmMain::CmdReduceMargin, "CmdReduceMargin", "ToggleReduceMargin, focus", "popup mnuReduceMargin0"},
  };
  ButtonsMain& form = Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::CommandButton& button = form.*c.button;
    const std::pair<int, const char*> presses[] = {
        {tk::vbLeftButton, c.left}, {tk::vbRightButton, c.right}, {tk::vbMiddleButton, c.middle}};
    for (const auto& [mouseButton, want] : presses) {
      SCOPED_TRACE(mouseButton);
      // An answer is queued only where a pop-up is expected; ExpectAllUsed at the end confirms
      // that each one was taken.
      if (std::string(want).starts_with("popup")) RecordPopup(form);
      ClickWith(button, mouseButton);
      EXPECT_EQ(form.Calls(), want);
      form.calls.clear();
      FocusElsewhere(form);
    }
  }
  host.ExpectAllUsed();
}

TEST_F(ToolbarButtonsTest, ADisabledItemHoldsBackTheCommand) {
  struct Case {
    const char* name;
    tk::CommandButton frmMain::*button;
    int mouseButton;
    const char* disabledItem;
    const char* want;
  };
  // The item's state is tested at different points: the first three buttons skip the command but
  // still hand the focus back, while changing pairs does neither. For the right presses, the next
  // or previous comic item decides whether the pop-up opens at all, so no answer is queued.
  const Case cases[] = {
      {"previous page: no turn, still the focus", &frmMain::cmdAnt, tk::vbLeftButton, "MenuAnterior", "focus"},
      {"full screen: still the focus", &frmMain::cmdFullScreen, tk::vbLeftButton, "MenuFullScreen", "focus"},
      {"thumbnails: still the focus", &frmMain::cmdPreviews, tk::vbLeftButton, "mnuPreviews", "focus"},
      {"change pairs: nothing at all", &frmMain::cmdDoublePagePairs, tk::vbLeftButton, "menuDoublePageChangePairs", ""},
      {"next comic's pop-up", &frmMain::cmdSig, tk::vbRightButton, "mnuNextCBFile", ""},
      {"previous comic's pop-up", &frmMain::cmdAnt, tk::vbRightButton, "mnuPrevCBFile", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading enables every item again, so the item disabled by one case does not affect the next.
    ButtonsMain& form = Load();
    Item(form, c.disabledItem).SetEnabled(false);
    ClickWith(form.*c.button, c.mouseButton);
    EXPECT_EQ(form.Calls(), c.want);
  }
}

TEST_F(ToolbarButtonsTest, TheRotationButtonTurnsOnThePressAlone) {
  ButtonsMain& form = Load();
  // The press is sent by itself instead of through ClickWith, to show that the turn has happened
  // before the release. The release and the click then leave the list unchanged, so one full click
  // turns once, not twice.
  tk::input::MousePress(form.cmdGirarHorario, tk::vbRightButton, 0, 5, 5);
  EXPECT_EQ(form.Calls(), "menuGirarAntihorario_Click, focus");
  tk::input::MouseRelease(form.cmdGirarHorario, tk::vbRightButton, 0, 5, 5);
  form.cmdGirarHorario.SetValue(true);  // a click reaches no handler
  EXPECT_EQ(form.Calls(), "menuGirarAntihorario_Click, focus");
  // A quick second press turns again: a button knows no double click.
  FocusElsewhere(form);
  form.calls.clear();
  tk::input::MousePress(form.cmdGirarHorario, tk::vbLeftButton, 0, 5, 5);
  tk::input::MousePress(form.cmdGirarHorario, tk::vbLeftButton, 0, 5, 5);
  // Two turns but one "focus": the box already holds the focus at the second press, so it does not
  // gain it again.
  EXPECT_EQ(form.Calls(), "menuGirarHorario_Click, focus, menuGirarHorario_Click");
}

TEST_F(ToolbarButtonsTest, TheFocusStepKeepsItsRules) {
  struct Case {
    const char* name;
    bool boxEnabled, worker;
    const char* want;
  };
  const Case cases[] = {
      {"the focus box takes the focus", true, false, "MenuAumentar_Click, focus"},
      {"the focus box disabled", false, false, "MenuAumentar_Click"},
      {"a worker process", true, true, "MenuAumentar_Click"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonsMain& form = Load();
    form.cmdHaveFocus.SetEnabled(c.boxEnabled);
    // Set after loading, so the window itself loads as in a normal process and only the press sees
    // worker mode.
    modMainStart::WorkerMode = c.worker;
    ClickWith(form.cmdZoomMas, tk::vbLeftButton);
    EXPECT_EQ(form.Calls(), c.want);
    // The record shows that the focus arrived; this also checks where it ended, including that it
    // stayed away when the box is disabled or in a worker.
    EXPECT_EQ(form.ActiveControl() == &form.cmdHaveFocus, c.boxEnabled && !c.worker);
    // The flag is global, so it is reset before the next case loads its window.
    modMainStart::WorkerMode = false;
  }
}

TEST_F(ToolbarButtonsTest, TheDoublePageOptionsShowOnlyInTheToolbarsPopup) {
  for (tk::CommandButton frmMain::*button : {&frmMain::cmdDoublePage, &frmMain::cmdDoublePagePairs}) {
    ButtonsMain& form = Load();
    std::string fromToolbar, fromMenu;
    RecordPopup(form, &fromToolbar);
    ClickWith(form.*button, tk::vbRightButton);
    EXPECT_EQ(fromToolbar, kDoublePageToolbar);
    RecordPopup(form, &fromMenu);
    // Opening the same menu directly, after the toolbar has used it, proves that the eight extra
    // items were hidden again and not left behind.
    form.PopupMenu(form.menuDoublePageIndex);
    EXPECT_EQ(fromMenu, kDoublePageBar);
  }
  host.ExpectAllUsed();
}

TEST_F(ToolbarButtonsTest, TheFramesPopupAloneShowsTheButtonSizeItem) {
  // mnuBarraPos stands four times because the four position items share one name.
  constexpr const char* kBar =
      "mnuMostrarBarra mnuAutoOcultarBarra mnuAutoOcultarBarraSoloFullScreen menuBarraPosicion mnuBarraPos mnuBarraPos "
      "mnuBarraPos mnuBarraPos";
  ButtonsMain& form = Load();
  std::string fromFrame, fromMenu;
  // Other buttons on the frame do nothing.
  tk::input::MousePress(form.frmControles, tk::vbLeftButton, 0, 2, 2);
  tk::input::MousePress(form.frmControles, tk::vbMiddleButton, 0, 2, 2);
  // Queued only now, since the left and middle presses before it should open nothing. The single
  // "popup mnuBarra" in the list confirms that they did not.
  RecordPopup(form, &fromFrame);
  tk::input::MousePress(form.frmControles, tk::vbRightButton, 0, 2, 2);
  EXPECT_EQ(form.Calls(), "popup mnuBarra");
  EXPECT_EQ(fromFrame, std::string(kBar) + " menubarra233 mnuBarraAumentar2");
  RecordPopup(form, &fromMenu);
  form.PopupMenu(form.mnuBarra);
  EXPECT_EQ(fromMenu, kBar);
  host.ExpectAllUsed();
}

TEST_F(ToolbarButtonsTest, AFailingChoiceLeavesTheExtraItemsHidden) {
  ButtonsMain& form = Load();
  form.failPairs = form.failBigButtons = true;
  // This answer picks an item instead of closing the menu, so its command runs and throws. The
  // extra items must be hidden again in spite of the error.
  host.OnPopup([&form](tk::Menu&) { return &form.menuDoublePageChangePairs; });
  ClickWith(form.cmdDoublePage, tk::vbRightButton);
  EXPECT_EQ(VisibleItems(form.menuDoublePageIndex), kDoublePageBar);
  host.OnPopup([&form](tk::Menu&) { return &form.mnuBarraAumentar2; });
  tk::input::MousePress(form.frmControles, tk::vbRightButton, 0, 2, 2);
  // The choice from the frame's pop-up is carried out here, not during the press, so the checks on
  // the hidden items and the list must come after it.
  pmtest::DoKeptAsks();  // what was chosen in the pop-up
  EXPECT_FALSE(form.menubarra233.Visible());
  EXPECT_FALSE(form.mnuBarraAumentar2.Visible());
  // Both names show that the failing commands were really reached. Choosing mnuBarraAumentar2
  // leads to the command of mnuBarraAumentar.
  EXPECT_EQ(form.Calls(), "menuDoublePageChangePairs_Click, mnuBarraAumentar_Click");
}

// The state buttons with the real commands: lit after their option is switched on from the button
// or from its menu, plain once it is off.
TEST_F(ToolbarButtonsTest, AStateButtonsColourFollowsItsOption) {
  constexpr uint32_t kPlain = 0x00D7D7D7;
  struct Case {
    const char* name;
    tk::CommandButton frmMain::*button;
    tk::Menu frmMain::*item;
  };
  const Case cases[] = {
      {"slideshow", &frmMain::cmdAuto, &frmMain::menuAutoShow},
      {"double page", &frmMain::cmdDoublePage, &frmMain::menuDoublePage},
      {"colour improvement", &frmMain::cmdFilter, &frmMain::mnuNormColor},
      {"margin cropping", &frmMain::CmdReduceMargin, &frmMain::mnuReduceMargin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The plain form, not ButtonsMain: a recorder would note the click but leave the option and
    // the colour unchanged.
    frmMain& form = LoadWindow<frmMain>();
    // cmdSig has no state of its own here and serves as the colour reference: a button that is off
    // takes its colour, and the lit colour is worked out from it.
    form.cmdSig.SetBackColor(kPlain);
    const uint32_t lit = frmResources::GetColorActivado(kPlain);
    tk::CommandButton& button = form.*c.button;
    tk::Menu& item = form.*c.item;
    item.SetEnabled(true);
    // Four switches, on, off, on, off, cross the button with the menu, so a colour updated from
    // just one of the two would fail. The option ends switched off again.
    ClickWith(button, tk::vbLeftButton);
    EXPECT_EQ(button.BackColor(), lit) << "on from the button";
    item.Click();
    EXPECT_EQ(button.BackColor(), kPlain) << "off from the menu";
    item.Click();
    EXPECT_EQ(button.BackColor(), lit) << "on from the menu";
    ClickWith(button, tk::vbLeftButton);
    EXPECT_EQ(button.BackColor(), kPlain) << "off from the button";
  }
}

}  // namespace
