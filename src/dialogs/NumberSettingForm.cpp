/*
 * Runs a small settings dialog whose texts, slots and range come from a NumberSetting. Loading
 * fills the controls from the stored settings, the bar's Change keeps the text box in step, and
 * the tick decides which controls are enabled. Only OK writes to the configuration. Derived
 * dialogs add their own controls through the virtual functions called at loading, on a change of
 * the tick and on OK.
 */
#include "dialogs/NumberSettingForm.h"

#include <utility>

#include "core/CoreHooks.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace dialogs {

void SetUpNumberBar(tk::ScrollBar& bar, NumberBarRange range) {
  bar.SetMin(range.min);
  bar.SetMax(range.max);
  bar.SetSmallChange(range.step);
  // A click beside the bar's thumb moves by the same step as an arrow.
  bar.SetLargeChange(range.step);
}

int NumberOnBar(const tk::ScrollBar& bar) {
  // Mirrors the value within the range: with 1 to 10, a Value of 10 stands for 1 and a Value of 8
  // for 3.
  return bar.Max() + bar.Min() - bar.Value();
}

void PutNumberOnBar(tk::ScrollBar& bar, int number) {
  // The same mirroring undoes itself, so NumberOnBar gives back the number put here.
  bar.SetValue(bar.Max() + bar.Min() - number);
}

bool IsTicked(SwitchSlot setting) {
  // A slot reading "0" is unticked normally and ticked when inverted; any other text, even an
  // empty one, gives the opposite.
  return (modMainStart::Setting(setting.slot) == "0") == setting.inverted;
}

std::string SwitchText(SwitchSlot setting, bool ticked) {
  // Matches IsTicked: a ticked box stores "1", or "0" when inverted, and reads back as ticked.
  return ticked != setting.inverted ? "1" : "0";
}

NumberSettingForm::NumberSettingForm(std::string name, const NumberSetting& setting)
    : Form(std::move(name)), setting_(setting) {
  ui::SetFixedDialogStyle(*this);
  SetUpNumberBar(VScroll1, setting.range);
  txtNumAtt.SetLocked(true);
  txtNumAtt.SetAlignment(tk::vbCenter);
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void NumberSettingForm::WireEvents() {
  Load = [this] { Form_Load(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  chkWheel.Click = [this] { ShowWheelDependents(); };
  VScroll1.Change = [this] { ShowNumber(); };
  txtNumAtt.GotFocus = [this] { BounceFocus(); };
  VScroll1.GotFocus = [this] { BounceFocus(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
}

void NumberSettingForm::Uploadlanguage() {
  SetCaption(AppLanguage.GetString(setting_.captionKey));
  chkWheel.SetCaption(AppLanguage.GetString(setting_.wheelKey));
  UploadOwnTexts();
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  core::RunSkipping([this] { tk::FormOf<frmResources>().SetCommonFontsOf(*this); });
}

void NumberSettingForm::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  LoadOwnBoxes();
  chkWheel.SetValue(IsTicked(setting_.wheel) ? tk::vbChecked : tk::vbUnchecked);
  // Runs after LoadOwnBoxes and the tick, since it also sets the derived dialog's controls by that
  // tick.
  ShowWheelDependents();
  // The start keeps the slot in range; a number it missed leaves the bar where it is.
  core::RunSkipping([this] {
    if (auto number = modMainStart::WholeNumberOf(modMainStart::Setting(setting_.numberSlot)))
      PutNumberOnBar(VScroll1, *number);
  });
  // Called directly so that the text is filled even when the bar was not moved and no Change came.
  ShowNumber();
}

// The window's own keys act only while it is up: Ctrl+Enter's KeyDown may already have unloaded
// it when the KeyPress of the same key arrives.
void NumberSettingForm::Form_KeyDown(int& KeyCode, int Shift) {
  if (LoadState() != State::Loaded) return;
  // Shift must equal the Ctrl mask exactly, so Ctrl+Shift+Enter does nothing here.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

void NumberSettingForm::Form_KeyPress(int& KeyAscii) {
  if (LoadState() != State::Loaded) return;
  if (KeyAscii == tk::vk::kEnter)
    cmdAceptar_Click();
  else if (KeyAscii == tk::vk::kEscape)
    cmdCancelar_Click();
}

void NumberSettingForm::ShowWheelDependents() {
  const bool on = chkWheel.Value() == tk::vbChecked;
  // Unticking only disables the number; its value stays on the bar and is still stored on OK.
  txtNumAtt.SetEnabled(on);
  VScroll1.SetEnabled(on);
  EnableOwnControls(on);
}

void NumberSettingForm::ShowNumber() {
  txtNumAtt.SetText(std::to_string(NumberOnBar(VScroll1)) + setting_.unit);
}

// The number changes only through the bar's arrows, which work without the focus.
void NumberSettingForm::BounceFocus() {
  // Sends the focus on to the form itself, away from the text box or bar that just received it.
  core::RunSkipping([this] { SetFocus(); });
}

void NumberSettingForm::cmdAceptar_Click() {
  ConfigStore& config = modMainStart::AppConfig;
  StoreOwnBoxes();
  config.ChangeSetting(setting_.wheel.slot, SwitchText(setting_.wheel, chkWheel.Value() == tk::vbChecked));
  config.ChangeSetting(setting_.numberSlot, std::to_string(NumberOnBar(VScroll1)));
  // Comes last, because the lines above still read the controls.
  tk::Unload(*this);
}

void NumberSettingForm::cmdCancelar_Click() {
  // The slots are written only on OK, so closing is enough to drop the changes.
  tk::Unload(*this);
}

}  // namespace dialogs
