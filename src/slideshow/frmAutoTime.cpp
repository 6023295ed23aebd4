/*
 * A small dialog that gives all pages of the slideshow one show time in seconds. The text box
 * holds the only pending value: Form_Load fills it from page 1, the two step buttons and
 * txtTime_Validate rewrite it, and nothing outside the dialog changes until cmdAceptar_Click. That
 * handler reads the box, fills the shared page times, stores the setting and unloads the form;
 * cmdCancelar_Click just unloads it. TimeBoxHasFocus follows the box's focus events for the form's
 * Enter handling.
 */
#include "slideshow/frmAutoTime.h"

#include <algorithm>
#include <optional>

#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/KeyCodes.h"
#include "slideshow/NumberBox.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

constexpr int kMaxTyped = 3;
constexpr double kButtonFontSize = 12;
constexpr double kShortest = 0.5, kLongest = 999;
// "+" stops here: 999 can only be typed.
constexpr double kLastStepUp = 998;

// Changes a copy of the font and sets it back, so its other properties stay as they were.
void SetFontSize(tk::Control& control, double size) {
  tk::FontSpec font = control.Font();
  font.Size = size;
  control.SetFont(font);
}

}  // namespace

frmAutoTime::frmAutoTime() : Form("frmAutoTime") {
  SetBorderStyle(tk::vbFixedDialog);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  // Lets Form_KeyDown and Form_KeyPress see keys typed while a control has the focus; Enter and
  // Escape depend on it.
  SetKeyPreview(true);
  SetStartUpPosition(tk::vbStartUpOwner);
  PlaceControls();
  Frame1.SetCaption("");
  cmdMenos.SetCaption("-");
  cmdMas.SetCaption("+");
  SetFontSize(cmdMenos, kButtonFontSize);
  SetFontSize(cmdMas, kButtonFontSize);
  txtTime.SetAlignment(tk::vbCenter);
  txtTime.SetText("1");

  Load = [this] { Form_Load(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  txtTime.GotFocus = [this] { txtTime_GotFocus(); };
  txtTime.LostFocus = [this] { txtTime_LostFocus(); };
  txtTime.KeyPress = [this](int& KeyAscii) { txtTime_KeyPress(KeyAscii); };
  txtTime.Validate = [this](bool& Cancel) { txtTime_Validate(Cancel); };
  cmdMenos.Click = [this] { cmdMenos_Click(); };
  cmdMas.Click = [this] { cmdMas_Click(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmAutoTime::PlaceControls() {
  // 228 x 95 is the inside of the window, with the frame added on top. The placements below count
  // from that inside: Frame1 runs from 8 to 220, which leaves 8 on either side.
  SetWidth(228 * ui::kDesignPixel + FrameWidth());
  SetHeight(95 * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(Frame1, 8, 2, 212, 50);
  ui::PlaceInPixels(cmdMenos, 12, 12, 36, 28);
  ui::PlaceInPixels(txtTime, 58, 14, 96, 24);
  ui::PlaceInPixels(cmdMas, 164, 12, 36, 28);
  ui::PlaceInPixels(cmdAceptar, 26, 61, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 118, 61, 84, 26);
  // Tab goes from the box to "+" before "-", unlike the order on screen.
  txtTime.SetTabIndex(0);
  cmdMas.SetTabIndex(1);
  cmdMenos.SetTabIndex(2);
  cmdAceptar.SetTabIndex(3);
  cmdCancelar.SetTabIndex(4);
}

void frmAutoTime::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM2_TITLE"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmAutoTime::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  TimeBoxHasFocus = false;
  // Replaces the constructor's "1". Page 1 stands for the whole list, as accepting gives all pages
  // the same time.
  txtTime.SetText(slideshow::NumberBoxText(modMainStart::PageShowTime(1)));
}

void frmAutoTime::Form_KeyDown(int& KeyCode, int Shift) {
  // Only Ctrl with Enter is taken here; plain Enter is handled in Form_KeyPress.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

void frmAutoTime::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEnter) {
    cmdAceptar_Click();
    // Setting the key to 0 marks it as used up, so the text box does not act on the Enter as well.
    if (TimeBoxHasFocus) KeyAscii = 0;
  } else if (KeyAscii == tk::vk::kEscape) {
    cmdCancelar_Click();
  }
}

void frmAutoTime::txtTime_GotFocus() {
  TimeBoxHasFocus = true;
}

void frmAutoTime::txtTime_LostFocus() {
  TimeBoxHasFocus = false;
}

void frmAutoTime::txtTime_KeyPress(int& KeyAscii) {
  slideshow::FilterNumberBoxKey(txtTime, kMaxTyped, KeyAscii);
}

// Pulls the number into 0.5 to 999, so 0.1 becomes 0.5, and replaces a text that is no number with
// page 1's time. Cancel is never set, so a bad entry is corrected rather than holding the focus.
void frmAutoTime::txtTime_Validate(bool& /*Cancel*/) {
  const std::optional<double> seconds = modMainStart::NumberOf(txtTime.Text());
  const double shown = seconds ? std::clamp(*seconds, kShortest, kLongest) : modMainStart::PageShowTime(1);
  txtTime.SetText(slideshow::NumberBoxText(shown));
}

// Returns the number unclamped; limits are up to the callers.
double frmAutoTime::TimeInBox() const {
  return modMainStart::NumberOf(txtTime.Text()).value_or(modMainStart::PageShowTime(1));
}

void frmAutoTime::cmdMas_Click() {
  // Rounds before stepping, halves to the even number: 0.5 becomes 0 and then 1, and 2.5 becomes 2
  // and then 3. From 998 on the button does nothing.
  const double whole = modMainStart::RoundHalfToEven(TimeInBox());
  if (whole < kLastStepUp) txtTime.SetText(slideshow::NumberBoxText(whole + 1));
}

void frmAutoTime::cmdMenos_Click() {
  const double seconds = TimeInBox();
  // At 1 or below the step goes to 0.5 instead of 0 and stays there. Above 1 the value is rounded
  // first, so 3.5 becomes 4 and then 3.
  txtTime.SetText(slideshow::NumberBoxText(seconds <= 1 ? kShortest : modMainStart::RoundHalfToEven(seconds) - 1));
}

// The box is taken as it stands: left by Enter it was never checked, so 0.1 stays 0.1. A text
// that is no number ("." alone) counts as page 1's time.
void frmAutoTime::cmdAceptar_Click() {
  if (txtTime.Text().empty()) txtTime.SetText("1");
  double seconds = TimeInBox();
  // A page time of 0 would already be reached with no tick counted, so 0 is taken as 1, like an
  // empty box.
  if (seconds == 0) seconds = 1;
  // With nothing open page 1 keeps its entry, for the next list to take.
  const int32_t pages = std::max<int32_t>(modMainStart::FileList().ListCount(), 1);
  // Pages count from 1, hence the extra entry: 5 pages make 6 entries, with entry 0 set to 0
  // below. Any earlier times are replaced.
  modMainStart::PageShowTimes.assign(static_cast<size_t>(pages) + 1, seconds);
  modMainStart::PageShowTimes[0] = 0;
  modMainStart::PresentationFlags[0] = true;
  modMainStart::AppConfig.ChangeSetting(cfg::kSlideshowIntervalSlot, modMainStart::FileNumberText(seconds));
  tk::Unload(*this);
}

void frmAutoTime::cmdCancelar_Click() {
  tk::Unload(*this);
}
