/*
 * Lets the user pick a page in a modal dialog while the main window previews it. The bar and the
 * text box feed each other through their change handlers, and a change of the text that reads as a
 * number restarts the timer, whose tick shows the bar's page. OK and Cancel write into the answer
 * that Ask lends through a pointer, then unload the form, which ends the modal wait and lets Ask
 * return it. The page recorded at loading tells Cancel whether a preview has moved the window.
 */
#include "mainwindow/frmPagNumber.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "core/CoreHooks.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/commands/PageCommandsShared.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int kMaxDigits = 3;
constexpr int kLargeStep = 10;
constexpr int kPreviewDelayMs = 250;

// Pages are 16-bit numbers: later items of a longer list cannot be asked for.
int32_t PageCountCapped() {
  // A list of 40000 items counts as 32767, so the casts to int16_t in Timer1_Timer and
  // cmdAceptar_Click cannot wrap.
  return std::min<int32_t>(modMainStart::FileList().ListCount(), std::numeric_limits<int16_t>::max());
}

int16_t ShownPage() {
  return modMainStart::CurrentPage[0];
}

std::optional<int32_t> NumberIn(const std::string& text) {
  return modMainStart::NumberValue(text, false);
}

}  // namespace

frmPagNumber::frmPagNumber() : Form("frmPagNumber") {
  SetBorderStyle(tk::vbFixedSingle);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  // The form must see keys before the focused control does, or Form_KeyPress would miss Enter and
  // Escape typed in the box.
  SetKeyPreview(true);
  SetStartUpPosition(tk::vbStartUpOwner);
  PlaceControls();
  txtPagina.SetAlignment(tk::vbCenter);
  txtPagina.SetMaxLength(kMaxDigits);
  txtPagina.SetText("1");
  HScrollPag.SetSmallChange(1);
  HScrollPag.SetLargeChange(kLargeStep);

  Load = [this] { Form_Load(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  HScrollPag.Change = [this] { HScrollPag_Change(); };
  HScrollPag.Scroll = [this] { HScrollPag_Scroll(); };
  Timer1.Timer = [this] { Timer1_Timer(); };
  txtPagina.GotFocus = [this] { txtPagina_GotFocus(); };
  txtPagina.LostFocus = [this] { txtPagina_LostFocus(); };
  txtPagina.Change = [this] { txtPagina_Change(); };
  txtPagina.KeyPress = [this](int& KeyAscii) { txtPagina_KeyPress(KeyAscii); };
  txtPagina.Validate = [this](bool& Cancel) { txtPagina_Validate(Cancel); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmPagNumber::PlaceControls() {
  SetWidth(228 * ui::kDesignPixel + FrameWidth());
  SetHeight(104 * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(Frame1, 8, 4, 212, 58);
  ui::PlaceInPixels(txtPagina, 12, 20, 48, 22);
  ui::PlaceInPixels(HScrollPag, 70, 22, 130, 18);
  ui::PlaceInPixels(cmdAceptar, 44, 70, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 136, 70, 84, 26);
  txtPagina.SetTabIndex(0);
  HScrollPag.SetTabIndex(1);
  cmdAceptar.SetTabIndex(2);
  cmdCancelar.SetTabIndex(3);
}

void frmPagNumber::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM3_TITLE"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  core::RunSkipping([this] { tk::FormOf<frmResources>().SetCommonFontsOf(*this); });
}

void frmPagNumber::Form_Load() {
  // Taken before any preview can change the shown page, because Cancel returns to this number.
  pageAtOpening_ = ShownPage();
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  boxHasFocus_ = false;
  HScrollPag.SetMax(PageCountCapped());
  HScrollPag.SetMin(1);
  HScrollPag.SetValue(ShownPage());
  txtPagina.SetText(std::to_string(ShownPage()));
  txtPagina.SetSelStart(0);
  // With the whole number selected, the first digit typed replaces it.
  txtPagina.SetSelLength(tk::CharCount(txtPagina.Text()));
  Timer1.SetInterval(kPreviewDelayMs);
}

void frmPagNumber::Form_KeyDown(int& KeyCode, int Shift) {
  // The mask is compared whole, so Ctrl+Shift+Enter does not count as OK.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

void frmPagNumber::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEnter) {
    cmdAceptar_Click();
    // A refused page leaves the dialog open, and clearing the key keeps that Enter from going on
    // to the text box.
    if (boxHasFocus_) KeyAscii = 0;
  } else if (KeyAscii == tk::vk::kEscape) {
    cmdCancelar_Click();
  }
}

void frmPagNumber::HScrollPag_Change() {
  // The new text leads to txtPagina_Change, which restarts the preview delay for moves of the bar
  // too.
  txtPagina.SetText(std::to_string(HScrollPag.Value()));
}

void frmPagNumber::HScrollPag_Scroll() {
  // Runs while the thumb is being dragged, so the number follows it before it is released.
  txtPagina.SetText(std::to_string(HScrollPag.Value()));
}

void frmPagNumber::txtPagina_Change() {
  const std::optional<int32_t> page = NumberIn(txtPagina.Text());
  // Text that gives no number leaves the bar alone and does not put off a preview already waiting.
  if (!page) return;
  // A number out of range leaves the bar where it was: with 50 pages, typing 75 moves it to 7 at
  // the first digit and keeps it there.
  if (*page >= 1 && *page <= PageCountCapped()) HScrollPag.SetValue(*page);
  // The preview comes 250 ms after the last change.
  Timer1.SetEnabled(false);
  // Switching the timer off and on starts its interval afresh, so quick typing gives one preview
  // rather than one for each digit.
  Timer1.SetEnabled(true);
}

frmPagNumber::Answer frmPagNumber::Ask(tk::Form* owner) {
  Answer answer;
  frmPagNumber& dialog = tk::FormOf<frmPagNumber>();
  dialog.answer_ = &answer;
  dialog.Show(tk::vbModal, owner);
  // The pointer refers to a local of this call, so it must not outlive it. If neither button wrote
  // an answer, page stays 0.
  dialog.answer_ = nullptr;
  return answer;
}

void frmPagNumber::Timer1_Timer() {
  // The timer is not stopped after a preview; this test makes its further ticks do nothing while
  // the bar and the window agree.
  if (HScrollPag.Value() == ShownPage()) return;
  // The page before is still on its way: the next tick previews this one once it has come.
  if (viewer::ShowingPage) return;
  core::RunSkipping([this] { viewer::ShowPage(static_cast<int16_t>(HScrollPag.Value()), {}); });
}

void frmPagNumber::txtPagina_KeyPress(int& KeyAscii) {
  const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
  if (!digit && KeyAscii != tk::vk::kBackspace && KeyAscii != tk::vk::kEnter) KeyAscii = 0;
}

void frmPagNumber::txtPagina_Validate(bool& /*Cancel*/) {
  // Corrects the text instead of holding the focus: with 50 pages, 75 becomes 50 and 0 becomes 1,
  // while text without a number goes back to the shown page.
  const std::optional<int32_t> page = NumberIn(txtPagina.Text());
  if (!page)
    txtPagina.SetText(std::to_string(ShownPage()));
  else if (*page <= 0)
    txtPagina.SetText("1");
  else if (*page > PageCountCapped())
    txtPagina.SetText(std::to_string(PageCountCapped()));
}

void frmPagNumber::txtPagina_GotFocus() {
  boxHasFocus_ = true;
}

void frmPagNumber::txtPagina_LostFocus() {
  boxHasFocus_ = false;
}

void frmPagNumber::cmdAceptar_Click() {
  const std::optional<int32_t> page = NumberIn(txtPagina.Text());
  // The range is checked here as well, since Enter can arrive while the box still has the focus
  // and its validation has not run. A refused number leaves the answer untouched and the dialog
  // open.
  if (page && *page > 0 && *page <= PageCountCapped()) {
    if (answer_ != nullptr) *answer_ = {static_cast<int16_t>(*page), {.a_bSetFocus = true, .a_bTransition = true}};
    tk::Unload(*this);
    return;
  }
  mainwindow::ShowPageNotValid();
}

void frmPagNumber::cmdCancelar_Click() {
  // Opened on page 12 and previewing 15, Cancel answers 12; if the window still shows 12, the
  // answer stays 0 and no page is asked for.
  if (answer_ != nullptr && pageAtOpening_ != ShownPage()) *answer_ = {pageAtOpening_, {}};
  tk::Unload(*this);
}
