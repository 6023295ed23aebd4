/*
 * Lets the user try colour settings on the shown page and then keep or undo them. Form_Load
 * remembers the state it finds and copies it into the controls; their events lead to
 * cmdApply_Click, which puts the choices in force and shows the page again when
 * FilterChoicesToApply says so. Values in force live in the shared settings texts and PaletteMode,
 * and reach the settings writer through FlagKeptSlots only at OK or Cancel. m_bLoaded keeps the
 * events of loading from acting, and m_bApplied records that something was tried, which blocks Esc
 * and makes Cancel show the page again.
 */
#include "dialogs/frmFilter.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/PreviewDialogTexts.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"
#include "viewer/PageWindow.h"
#include "viewer/modShowPage.h"

namespace {

// The slots that OK and Cancel hand over. The palette is missing because it is kept in PaletteMode
// and not in a slot, and Preview because chkAutoApply_Click stores it itself.
constexpr int kKeptSlots[] = {cfg::kNormColorSlot,  cfg::kNormaliseSlot,  cfg::kContrastSlot,      cfg::kSharpeningSlot,
                              cfg::kBrightnessSlot, cfg::kSaturationSlot, cfg::kNormOnlyComicsSlot};
// An option's index in its row is also the level stored as text, so "2" is the third option, under
// the third head.
constexpr int kLevels = 4;
constexpr int kBarMax = 10;
constexpr int kNeutral = 5;
// The order of the palette names is the numbering of PaletteMode: the list index is stored as it
// is.
constexpr int kPaletteCount = 3;
// The client area the window was drawn with, in 96-dpi pixels.
constexpr int kFilterClientWidth = 400, kFilterClientHeight = 318;

const char* const kHeadKeys[kLevels] = {"FRM1_MENU_FILTERNO", "FRM1_MENU_FILTERLOW", "FRM1_MENU_FILTERMED",
                                        "FRM1_MENU_FILTERHIGH"};
const char* const kPaletteKeys[kPaletteCount] = {"FRM1_MENU_FILTERAPPLYRGB", "FRM1_MENU_FILTERAPPLYGREYSCALE",
                                                 "FRM1_MENU_FILTERAPPLYBLACKWHITE"};

// The start's validation leaves every entry in range; anything else still lands on the bar.
int BarValueOf(const std::string& stored, int fallback) {
  // With a fallback of 5, "7" gives 7 and "12" gives 5. The limits match the bars' minimum of 0
  // and maximum of 10.
  const std::optional<int32_t> value = modMainStart::WholeNumberOf(stored);
  return value && *value >= 0 && *value <= kBarMax ? *value : fallback;
}

dialogs::FilterChoices ChoicesInForce() {
  // Fields stand in the same order as in ReadFilterChoices; the two results are compared field for
  // field, so a new field must go into both and into PutInForce.
  return {modMainStart::Setting(cfg::kNormaliseSlot),
          modMainStart::Setting(cfg::kContrastSlot),
          modMainStart::Setting(cfg::kSharpeningSlot),
          modMainStart::Setting(cfg::kBrightnessSlot),
          modMainStart::Setting(cfg::kSaturationSlot),
          modMainStart::Setting(cfg::kNormOnlyComicsSlot),
          modMainStart::PaletteMode};
}

// The texts only: the page loader sees them at once, the settings writer only once flagged.
void PutInForce(const dialogs::FilterChoices& choices) {
  modMainStart::Setting(cfg::kNormaliseSlot) = choices.normalise;
  modMainStart::Setting(cfg::kContrastSlot) = choices.contrast;
  modMainStart::Setting(cfg::kSharpeningSlot) = choices.smooth;
  modMainStart::Setting(cfg::kBrightnessSlot) = choices.brightness;
  modMainStart::Setting(cfg::kSaturationSlot) = choices.saturation;
  modMainStart::Setting(cfg::kNormOnlyComicsSlot) = choices.onlyComics;
  // The cast loses nothing for choices made here: ReadFilterChoices turns "nothing selected" (-1)
  // into 0, and the list has three entries.
  modMainStart::PaletteMode = static_cast<uint8_t>(choices.palette);
}

void SetActivation(tk::Menu* normalColour, bool on) {
  // Sets the tick without running the item's command, so no page is shown by this. The setting is
  // written even when there is no menu item.
  if (normalColour != nullptr) normalColour->SetChecked(on);
  modMainStart::Setting(cfg::kNormColorSlot) = std::string(on ? "1" : "0");
}

// OK and Cancel hand every setting to the settings writer, changed or not.
void FlagKeptSlots() {
  // Passes on the texts as they are now, so the final values must be in force before this is
  // called.
  for (const int slot : kKeptSlots) modMainStart::AppConfig.ChangeSetting(slot, modMainStart::Setting(slot));
}

// The index of the first chosen option of a row; `none` when none is.
std::string ChosenLevel(tk::ControlArray<tk::OptionButton>& row, const std::string& none) {
  for (int i = 0; i < kLevels; ++i)
    if (row[i].Value()) return std::to_string(i);
  // A stored level outside 0 to 3 selects no option when the dialog loads. Callers pass the stored
  // text as `none`, so a row left alone gives back that same text, say "9", and does not count as
  // a change.
  return none;
}

void ChooseLevel(tk::ControlArray<tk::OptionButton>& row, const std::string& stored) {
  const std::optional<int32_t> level = modMainStart::WholeNumberOf(stored);
  if (level && *level >= 0 && *level < kLevels) row[*level].SetValue(true);
}

void RedrawShownPage() {
  if (modMainStart::DocumentOpen()) core::RunSkipping([] { viewer::ShowPageAgain(); });
}

}  // namespace

frmFilter::frmFilter() : Form("frmFilter") {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  fraOption1.SetBorderStyle(0);
  fraOption1.SetCaption("");
  fraOption2.SetBorderStyle(0);
  fraOption2.SetCaption("");
  Combo1.SetStyle(tk::vbComboDropdownList);
  for (tk::HScrollBar* bar : {&HScrollSmooth, &HScrollBrightness, &HScrollSaturation}) {
    bar->SetMin(0);
    bar->SetMax(kBarMax);
    bar->SetLargeChange(1);
  }
  for (int i = 0; i < kLevels; ++i) Label2[i].SetAlignment(tk::vbCenter);
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

// Each row reads bar, caption label, value label: the smoothing bar has its caption in Label1[2]
// and its number in Label1[8].
std::array<frmFilter::BarRow, 3> frmFilter::Bars() {
  return {{{&HScrollSmooth, 2, 8}, {&HScrollBrightness, 4, 5}, {&HScrollSaturation, 6, 7}}};
}

void frmFilter::WireEvents() {
  Load = [this] { Form_Load(); };
  QueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  Unload = [this](int& Cancel) { Form_Unload(Cancel); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  chkActivate.Click = [this] { chkActivate_Click(); };
  Option1.Wire([this](tk::OptionButton& option, int) { option.Click = [this] { ChoiceMade(); }; });
  Option2.Wire([this](tk::OptionButton& option, int) { option.Click = [this] { ChoiceMade(); }; });
  Combo1.Click = [this] { ChoiceMade(); };
  for (const BarRow& row : Bars()) {
    tk::HScrollBar* bar = row.bar;
    // Bars() returns a temporary array, so the handlers copy these two pointers; a captured
    // reference to `row` would dangle once the loop is over.
    tk::Label* value = &Label1[row.valueLabel];
    bar->Change = [this, bar, value] { HScroll_Change(*bar, *value); };
    // While the thumb is dragged only the number follows. The page is left alone until Change,
    // since loading it at every step would be slow.
    bar->Scroll = [bar, value] { value->SetCaption(dialogs::FilterValueLabel(bar->Value())); };
  }
  chkAutoApply.Click = [this] { chkAutoApply_Click(); };
  cmdApply.Click = [this] { cmdApply_Click(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
}

void frmFilter::PlaceControls() {
  SetWidth(kFilterClientWidth * ui::kDesignPixel + FrameWidth());
  SetHeight(kFilterClientHeight * ui::kDesignPixel + FrameHeight());
  constexpr int kRowX = 176, kColumn = 52;
  ui::PlaceInPixels(chkActivate, 10, 8, 380, 20);
  for (int i = 0; i < kLevels; ++i) ui::PlaceInPixels(Label2[i], kRowX + i * kColumn, 36, kColumn, 16);
  const std::pair<tk::Frame*, tk::ControlArray<tk::OptionButton>*> rows[] = {{&fraOption1, &Option1},
                                                                             {&fraOption2, &Option2}};
  for (int r = 0; r < 2; ++r) {
    ui::PlaceInPixels(Label1[r], 10, 58 + r * 28, 164, 16);
    ui::PlaceInPixels(*rows[r].first, kRowX, 54 + r * 28, kLevels * kColumn, 22);
    // Centres each button's circle under its head: in columns of 52 the buttons start at 18, 70,
    // 122 and 174 within the frame, which itself begins where the first head does.
    for (int i = 0; i < kLevels; ++i) ui::PlaceInPixels((*rows[r].second)[i], i * kColumn + kColumn / 2 - 8, 2, 18, 18);
  }
  int y = 116;
  for (const BarRow& row : Bars()) {
    ui::PlaceInPixels(Label1[row.captionLabel], 10, y + 2, 164, 16);
    ui::PlaceInPixels(*row.bar, kRowX, y, 160, 18);
    ui::PlaceInPixels(Label1[row.valueLabel], kRowX + 168, y + 2, 40, 16);
    y += 28;
  }
  ui::PlaceInPixels(Label1[3], 10, 206, 164, 16);
  ui::PlaceInPixels(Combo1, kRowX, 202, 160, 22);
  ui::PlaceInPixels(chkOnlyCb, 10, 236, 380, 20);
  ui::PlaceInPixels(chkAutoApply, 10, 262, 180, 20);
  ui::PlaceInPixels(cmdApply, 8, 284, 84, 26);
  ui::PlaceInPixels(cmdAceptar, 216, 284, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 308, 284, 84, 26);
}

void frmFilter::ShowOver(tk::Form& owner, tk::Menu& normalColour) {
  // Only the address is kept, so the menu item must outlive the dialog. It is set before Show
  // because the handlers use it while the window is open.
  normalColour_ = &normalColour;
  Show(tk::vbModal, &owner);
}

void frmFilter::Uploadlanguage() {
  const std::string title = AppLanguage.GetString("FRM1_MENU_NORMCOLOR");
  SetCaption(title);
  chkActivate.SetCaption(title);
  // Label1[5], [7] and [8] get no text here: they hold the bars' numbers, which HScroll_Change
  // writes.
  for (int i = 0; i < kLevels; ++i) Label2[i].SetCaption(AppLanguage.GetString(kHeadKeys[i]));
  Label1[0].SetCaption(AppLanguage.GetString("FRM1_MENU_FILTERNORM"));
  Label1[1].SetCaption(AppLanguage.GetString("FRM1_MENU_FILTERCONTRAST"));
  Label1[2].SetCaption(AppLanguage.GetString("FRM1_MENU_FILTERSMOOTH"));
  Label1[3].SetCaption(AppLanguage.GetString("FRM1_MENU_FILTERCOLOURS"));
  Label1[4].SetCaption(AppLanguage.GetString("FRM1_MENU_BRIGHTNESS"));
  Label1[6].SetCaption(AppLanguage.GetString("FRM1_MENU_SATURATION"));
  std::vector<std::string> palettes;
  for (const char* key : kPaletteKeys) palettes.push_back(AppLanguage.GetString(key));
  ui::RefillKeepingSelection(Combo1, palettes, m_bLoaded);
  chkOnlyCb.SetCaption(AppLanguage.GetString("APPLYFILTERONLYCBFILES"));
  ui::SetPreviewRowTexts(chkAutoApply, cmdApply, cmdAceptar, cmdCancelar);
  core::RunSkipping([this] { tk::FormOf<frmResources>().SetCommonFontsOf(*this); });
}

// What loading sets raises the controls' events; they change nothing while m_bLoaded is false.
void frmFilter::Form_Load() {
  modMainStart::SettingsDialogOpen = true;
  m_bLoaded = false;
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  m_bApplied = false;
  // Taken from the view's settings and not from the stored slot. OK compares the box with this
  // value, and Cancel returns to it.
  m_bInitialActive = viewer::CurrentViewSettings().normalColour;
  chkActivate.SetValue(m_bInitialActive ? tk::vbChecked : tk::vbUnchecked);
  // The snapshot for Cancel must be taken before any choice is put in force.
  m_InitialChoices = ChoicesInForce();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  ChooseLevel(Option1, modMainStart::Setting(cfg::kNormaliseSlot));
  ChooseLevel(Option2, modMainStart::Setting(cfg::kContrastSlot));
  HScrollSmooth.SetValue(BarValueOf(modMainStart::Setting(cfg::kSharpeningSlot), kNeutral));
  HScrollBrightness.SetValue(BarValueOf(modMainStart::Setting(cfg::kBrightnessSlot), kNeutral));
  HScrollSaturation.SetValue(BarValueOf(modMainStart::Setting(cfg::kSaturationSlot), kNeutral));
  // Only a stored 0 turns Preview off; any other value ticks the box.
  chkAutoApply.SetValue(cfg::Is(cfg::kPreviewChangesSlot, 0) ? tk::vbUnchecked : tk::vbChecked);
  const dialogs::BoxState onlyComics = dialogs::OnlyComicsBoxFor(modMainStart::OpenMode, modMainStart::FileList().Tag(),
                                                                 cfg::Flag(cfg::kNormOnlyComicsSlot));
  chkOnlyCb.SetValue(onlyComics.ticked ? tk::vbChecked : tk::vbUnchecked);
  chkOnlyCb.SetEnabled(onlyComics.enabled);
  // Called directly so that every number is shown, whether or not SetValue raised a Change. With
  // m_bLoaded still false this neither ticks chkActivate nor applies anything.
  for (const BarRow& row : Bars()) HScroll_Change(*row.bar, Label1[row.valueLabel]);
  Combo1.SetListIndex(modMainStart::PaletteMode < kPaletteCount ? modMainStart::PaletteMode : 0);
  // With nothing open there is no page to try the settings on; Preview keeps its state.
  chkAutoApply.SetEnabled(modMainStart::DocumentOpen());
  // Comes after the Preview box is set, since its tick decides whether Apply is visible.
  ShowApplyButton();
  m_bLoaded = true;
}

// The window's close request is Cancel; the unload it asked for goes on.
void frmFilter::Form_QueryUnload(int& /*Cancel*/, int UnloadMode) {
  // OK, Cancel and Esc unload from code, which gives another UnloadMode; without this test OK
  // would undo its own choices here.
  if (UnloadMode == tk::vbFormControlMenu) RestoreOpeningState();
}

void frmFilter::Form_Unload(int& /*Cancel*/) {
  // Reached on each way of closing, so the flag set in Form_Load doesn't outlast the dialog.
  modMainStart::SettingsDialogOpen = false;
}

void frmFilter::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

// Once the page shows something tried, only OK or Cancel may close: Esc would leave it undecided.
void frmFilter::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape && !m_bApplied) tk::Unload(*this);
}

bool frmFilter::ActivationChosen() const {
  return chkActivate.Value() == tk::vbChecked;
}

bool frmFilter::PreviewOn() const {
  return chkAutoApply.Value() == tk::vbChecked;
}

void frmFilter::ShowApplyButton() {
  cmdApply.SetVisible(!PreviewOn() && modMainStart::DocumentOpen());
}

void frmFilter::Busy(bool busy) {
  cmdAceptar.SetEnabled(!busy);
  cmdCancelar.SetEnabled(!busy);
  SetMousePointer(busy ? tk::vbHourglass : tk::vbDefault);
  // With Preview any control could start another load, so the whole window goes off. Without it
  // only Apply could, and hiding that button is enough. On the way back ShowApplyButton decides
  // afresh whether it may be seen.
  if (PreviewOn())
    SetEnabled(!busy);
  else if (busy)
    cmdApply.SetVisible(false);
  else
    ShowApplyButton();
}

dialogs::FilterChoices frmFilter::ReadFilterChoices() {
  return {ChosenLevel(Option1, modMainStart::Setting(cfg::kNormaliseSlot)),
          ChosenLevel(Option2, modMainStart::Setting(cfg::kContrastSlot)),
          std::to_string(HScrollSmooth.Value()),
          std::to_string(HScrollBrightness.Value()),
          std::to_string(HScrollSaturation.Value()),
          chkOnlyCb.Value() == tk::vbChecked ? "1" : "0",
          Combo1.ListIndex() < 0 ? 0 : Combo1.ListIndex()};
}

void frmFilter::chkActivate_Click() {
  if (PreviewOn()) cmdApply_Click();
}

// Choosing a setting means wanting to see it: the improvement is switched on with it.
void frmFilter::ChoiceMade() {
  // If setting the tick raises Click, chkActivate_Click has already applied the choices under
  // Preview; the call below then compares with what is now in force.
  if (m_bLoaded) chkActivate.SetValue(tk::vbChecked);
  if (PreviewOn()) cmdApply_Click();
}

// The bar is held off first, so that no second move comes while the page is decoded.
void frmFilter::HScroll_Change(tk::HScrollBar& bar, tk::Label& value) {
  bar.SetEnabled(false);
  // Neither focus move can succeed while the window is still loading.
  cmdAceptar.SetFocus();
  if (m_bLoaded) chkActivate.SetValue(tk::vbChecked);
  value.SetCaption(dialogs::FilterValueLabel(bar.Value()));
  if (PreviewOn()) cmdApply_Click();
  bar.SetEnabled(true);
  // Gives the focus back after the move to OK, so the arrow keys go on moving the same bar.
  bar.SetFocus();
}

void frmFilter::chkAutoApply_Click() {
  // Form_Load sets this box too; without the test, loading would write the Preview setting back
  // and try to apply.
  if (!m_bLoaded) return;
  ShowApplyButton();
  cfg::SetFlag(cfg::kPreviewChangesSlot, PreviewOn());
  // Switching Preview on shows at once the choices made while it was off.
  if (PreviewOn()) cmdApply_Click();
}

// Tried settings stay unflagged: OK or Cancel decides what the settings writer gets.
void frmFilter::cmdApply_Click() {
  if (!m_bLoaded) return;
  const dialogs::FilterChoices chosen = ReadFilterChoices();
  const bool activation = ActivationChosen();
  // Compares the box and the choices with what the page is shown with now, so pressing Apply twice
  // need not load the page twice.
  if (dialogs::FilterChoicesToApply(activation, viewer::CurrentViewSettings().normalColour, chosen, ChoicesInForce())) {
    m_bApplied = true;
    SetEnabled(false);
    // Choices and activation go in before the redraw, because the page is loaded with the settings
    // in force. m_bApplied is already set by then, so Esc can no longer close the dialog.
    PutInForce(chosen);
    SetActivation(normalColour_, activation);
    Busy(true);
    RedrawShownPage();
    Busy(false);
  }
  SetEnabled(true);
}

void frmFilter::cmdAceptar_Click() {
  if (ActivationChosen() == m_bInitialActive) {
    cmdApply_Click();
  } else {
    // The command switches the improvement and shows the page with the choices made here.
    PutInForce(ReadFilterChoices());
    // The command flips the item, so it must start from the opening state. Opened off, then ticked
    // and previewed, the item is already on; a click would turn it off again. Set back to off
    // first, the click ends at on, as chosen.
    if (normalColour_ != nullptr) normalColour_->SetChecked(m_bInitialActive);
    SetEnabled(false);
    Busy(true);
    if (normalColour_ != nullptr) core::RunSkipping([this] { normalColour_->Click(); });
  }
  // Runs after both branches, so the writer gets the values that were finally put in force.
  FlagKeptSlots();
  // Done for OK only; Cancel leaves this flag as it was.
  modMainStart::NormalColourSuspended = false;
  tk::Unload(*this);
}

void frmFilter::cmdCancelar_Click() {
  RestoreOpeningState();
  tk::Unload(*this);
}

void frmFilter::RestoreOpeningState() {
  // Tick, activation and choices are all back before the page is shown again, or it would be drawn
  // with the tried settings. If nothing was tried the page already looks right and isn't loaded
  // again.
  SetActivation(normalColour_, m_bInitialActive);
  PutInForce(m_InitialChoices);
  // Not switched back, because both callers go on to close the window.
  Busy(true);
  if (m_bApplied) RedrawShownPage();
  FlagKeptSlots();
}
