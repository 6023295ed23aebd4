/*
 * Lets the user choose the page-turn effect, its direction and its speed, and try them on the open
 * document. Loading keeps a copy of the three settings and the current page; each trial writes the
 * choice into the live settings and turns a page through the owner's callback. Closing keeps the
 * choice or puts the copy back, returns to the first page shown and passes the settings to the
 * configuration. One flag blocks new actions during a turn, another keeps selections made by code
 * from starting previews, and a shared one marks turns as previews.
 */
#include "slideshow/frmTransition.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "language/LanguageTables.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/LookPictures.h"
#include "ui/PreviewDialogTexts.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"
#include "ui/modTransparency.h"
#include "ui/modViewerWaits.h"
#include "viewer/PageWindow.h"
#include "viewer/modShowPage.h"

namespace {

constexpr int kPreviewOpacity = 200;
constexpr int kFullyOpaque = 255;
constexpr int32_t kFadeSpeed = 9;
constexpr float kFadeDelay = 0.03f;
constexpr float kDemoPause = 1.0f;
constexpr int kSlowest = 1, kFastest = 10;
constexpr int kNextIcon = 1, kPreviousIcon = 2;
// The client area the window was drawn with, in 96-dpi pixels.
constexpr int kTransitionClientWidth = 330, kTransitionClientHeight = 208;

int WholeOr(const std::string& text, int fallback) {
  return modMainStart::WholeNumberOf(text).value_or(fallback);
}

// An entry with a key gets the translated text followed by its tail; one without a key consists of
// the tail alone.
std::string EntryText(const slideshow::TransitionEntry& entry, bool spanish) {
  const std::string tail = spanish ? entry.spanish : entry.otherwise;
  return entry.key != nullptr ? AppLanguage.GetString(entry.key) + tail : tail;
}

// Restores a flag however the scope ends.
class FlagSet {
 public:
  // The earlier value is kept rather than assumed false, so uses can nest: Apply inside the
  // demonstration finds m_bBusy true and leaves it true.
  explicit FlagSet(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~FlagSet() { flag_ = before_; }
  // A copy would restore the flag a second time, at the end of its own scope.
  FlagSet(const FlagSet&) = delete;
  FlagSet& operator=(const FlagSet&) = delete;

 private:
  bool& flag_;
  bool before_;
};

}  // namespace

frmTransition::frmTransition() : Form("frmTransition") {
  ui::SetFixedDialogStyle(*this);
  Combo1.SetStyle(tk::vbComboDropdownList);
  Combo2.SetStyle(tk::vbComboDropdownList);
  HScroll1.SetMin(kSlowest);
  HScroll1.SetMax(kFastest);
  HScroll1.SetLargeChange(1);
  Label2.SetAlignment(tk::vbCenter);
  cmdApplyPrev.SetStyle(tk::vbButtonGraphical);
  cmdApplyNext.SetStyle(tk::vbButtonGraphical);
  PlaceControls();

  Load = [this] { Form_Load(); };
  QueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  Unload = [this](int& Cancel) { Form_Unload(Cancel); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  Combo1.Click = [this] { Combo1_Click(); };
  Combo1.LostFocus = [this] { ApplyGreying(); };
  Combo2.Click = [this] { Combo2_Click(); };
  cmdApplyPrev.Click = [this] { cmdApplyPrev_Click(); };
  cmdApplyNext.Click = [this] { cmdApplyNext_Click(); };
  cmdDemoAll.Click = [this] { cmdDemoAll_Click(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

// The callback is stored before the modal showing, during which it is used. It stays in the member
// afterwards, so whatever it refers to must live as long as the dialog can turn pages.
void frmTransition::ShowOver(tk::Form& owner, std::function<void(bool forward)> turnPage) {
  turnPage_ = std::move(turnPage);
  Show(tk::vbModal, &owner);
}

void frmTransition::PlaceControls() {
  SetWidth(kTransitionClientWidth * ui::kDesignPixel + FrameWidth());
  SetHeight(kTransitionClientHeight * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(Frame1, 8, 6, 314, 104);
  // The three labels stand 28 pixels apart, at 22, 50 and 78, each beside its list or slider.
  for (int i = 0; i < 3; ++i) ui::PlaceInPixels(Label1[i], 10, 22 + i * 28, 84, 16);
  ui::PlaceInPixels(Combo1, 98, 18, 206, 22);
  ui::PlaceInPixels(Combo2, 98, 46, 206, 22);
  ui::PlaceInPixels(HScroll1, 98, 76, 206, 18);
  ui::PlaceInPixels(Label2, 8, 150, 110, 16);
  ui::PlaceInPixels(cmdDemoAll, 8, 174, 110, 26);
  ui::PlaceInPixels(cmdAceptar, 146, 174, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 238, 174, 84, 26);
}

// Sized as the toolbar's buttons, standing above the "Apply" label at its two ends.
void frmTransition::PlaceArrowButtons() {
  const tk::PictureBox& size = tk::FormOf<frmResources>().PictureTamañoControles;
  const double icon = LookPictures::kToolbarIconSize * ui::kDesignPixel;
  // If the resource form's picture has no size, the toolbar icon's size is used, so the arrows
  // can't end up with zero width or height.
  const double width = size.Width() > 0 ? size.Width() : icon;
  const double height = size.Height() > 0 ? size.Height() : icon;
  // The extra 0.05 leaves a small gap: a 400 high button starts 420 above the label, 20 clear of
  // it.
  const double top = Label2.Top() - 1.05 * height;
  for (tk::CommandButton* button : {&cmdApplyPrev, &cmdApplyNext}) {
    button->SetWidth(width);
    button->SetHeight(height);
    button->SetTop(top);
  }
  cmdApplyPrev.SetLeft(Label2.Left());
  cmdApplyNext.SetLeft(Label2.Left() + Label2.Width() - width);
  cmdApplyPrev.SetPicture(LookPictures::DrawToolbarIcon(kPreviousIcon, false));
  cmdApplyNext.SetPicture(LookPictures::DrawToolbarIcon(kNextIcon, false));
}

void frmTransition::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM1_MENU_TRANSIMAGE"));
  Label1[0].SetCaption(AppLanguage.GetString("FRMSEARCH_TYPE"));
  Label1[1].SetCaption(AppLanguage.GetString("FRMTRANS_ORIENTACION"));
  Label1[2].SetCaption(AppLanguage.GetString("FRMTRANS_VELOCIDAD"));
  Label2.SetCaption(AppLanguage.GetString("FRM1_MENU_FILTERAPPLY"));
  cmdDemoAll.SetCaption(AppLanguage.GetString("FRMTRANSITION_PREVIEWALL"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  const bool spanish = AppLanguage.GetLanguageSelected() == language::kSpanish;
  std::vector<std::string> effects;
  for (const slideshow::TransitionEntry& entry : slideshow::TransitionEntries())
    effects.push_back(EntryText(entry, spanish));
  ui::RefillKeepingSelection(Combo1, effects, m_bReady);
  ui::RefillKeepingSelection(
      Combo2, {AppLanguage.GetString("FRMTRANS_HORIZONTAL"), AppLanguage.GetString("FRMTRANS_VERTICAL")}, m_bReady);
  core::RunSkipping([this] { tk::FormOf<frmResources>().SetCommonFontsOf(*this); });
}

// List selections made while m_bReady is false only grey the direction list.
void frmTransition::Form_Load() {
  m_bStopDemo = false;
  // This is switched off before the lists are filled and set, since it may still be true from an
  // earlier showing and would let those selections start a preview.
  m_bReady = false;
  modMainStart::SettingsDialogOpen = true;
  modToFlat::ToFlat(Controls(), 1, hWnd());
  // The lists must have their entries before positions are selected in them below.
  Uploadlanguage();
  // These copies are what Cancel puts back and what SettingsAsSaved compares with, so they are
  // taken before anything can be tried.
  m_sSavedEffect = modMainStart::Setting(cfg::kTransitionSlot);
  m_sSavedDirection = modMainStart::Setting(cfg::kTransitionDirectionSlot);
  m_sSavedSpeed = modMainStart::Setting(cfg::kTransitionSpeedSlot);
  m_iSavedPage = modMainStart::CurrentPage[0];
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  // The setting holds an effect's code while the list works with positions, hence the conversion
  // here and the reverse one in StoreTransitionChoice. Text that isn't a whole number counts as
  // code 0.
  Combo1.SetListIndex(slideshow::TransitionPositionOfCode(WholeOr(m_sSavedEffect, 0)));
  ApplyGreying();
  // Only a stored 1 selects vertical; other values fall back to horizontal.
  Combo2.SetListIndex(WholeOr(m_sSavedDirection, 0) == 1 ? 1 : 0);
  HScroll1.SetValue(WholeOr(m_sSavedSpeed, kFastest));
  PlaceArrowButtons();
  UpdateApplyButtons();
  m_bReady = true;
}

// The close request is Cancel while idle; during a turn nothing may close the window.
void frmTransition::Form_QueryUnload(int& Cancel, int UnloadMode) {
  // Only the user's close request is handled here. Unloading by code, as ReturnAndClose does,
  // passes through, with the settings already dealt with.
  if (UnloadMode != tk::vbFormControlMenu) return;
  if (m_bBusy) {
    Cancel = 1;
    return;
  }
  PutSavedBack();
  ReturnAndClose();
}

// However the dialog closes, no later turn plays as a preview.
void frmTransition::Form_Unload(int& /*Cancel*/) {
  m_bLastPreviewNext = false;
  modMainStart::TransitionPreviewing = false;
  modMainStart::SettingsDialogOpen = false;
}

void frmTransition::Form_KeyDown(int& KeyCode, int Shift) {
  // Ctrl+Enter acts as OK, and the handler itself ignores it during a turn.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

// Esc closes only while nothing was tried: afterwards the entries hold the preview's values.
void frmTransition::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape && !m_bBusy && SettingsAsSaved()) cmdCancelar_Click();
}

// The texts are compared, not the numbers. A saved speed that isn't a number shows as 10 and is
// stored as "10" by a trial, which counts as a change.
bool frmTransition::SettingsAsSaved() const {
  return modMainStart::Setting(cfg::kTransitionSlot) == m_sSavedEffect &&
         modMainStart::Setting(cfg::kTransitionDirectionSlot) == m_sSavedDirection &&
         modMainStart::Setting(cfg::kTransitionSpeedSlot) == m_sSavedSpeed;
}

void frmTransition::ApplyGreying() {
  Combo2.SetEnabled(!slideshow::TransitionDirectionGreyed(Combo1.ListIndex()));
}

// Direction and speed are stored at once, but the effect's code is only returned, so that the
// caller decides when it takes effect. With nothing selected in the direction list, 0 is stored.
std::string frmTransition::StoreTransitionChoice() {
  modMainStart::Setting(cfg::kTransitionDirectionSlot) = std::to_string(Combo2.ListIndex() == 1 ? 1 : 0);
  modMainStart::Setting(cfg::kTransitionSpeedSlot) = std::to_string(HScroll1.Value());
  return std::to_string(slideshow::TransitionCodeOfPosition(Combo1.ListIndex()));
}

// The answer depends on the page shown, so this has to run again after each turn.
void frmTransition::UpdateApplyButtons() {
  const slideshow::ApplyButtons buttons =
      slideshow::ApplyButtonsFor(modMainStart::OpenMode, modMainStart::CurrentPage[0], modMainStart::CurrentPage[1],
                                 viewer::CurrentViewSettings().doublePage, modMainStart::FileList().ListCount());
  cmdApplyPrev.SetEnabled(buttons.previous);
  cmdApplyNext.SetEnabled(buttons.next);
  cmdDemoAll.SetEnabled(buttons.demo);
}

void frmTransition::Apply(bool forward) {
  // The turn and the fades may let events run; while this flag is set, the click handlers do
  // nothing or only ask for a stop.
  FlagSet busy(m_bBusy);
  const std::string code = StoreTransitionChoice();
  // The value is read once, so the window is brought back by the same means that made it
  // transparent.
  const bool previewing = modMainStart::TransitionPreviewing;
  // A preview drops the window at once to 200 of 255, about 78 percent opaque, while a turn by the
  // arrows fades it out and back in.
  if (previewing)
    modTransparency::SetWindowTransparency(hWnd(), kPreviewOpacity);
  else
    modTransparency::FadeWindow(hWnd(), kFadeSpeed, kFadeDelay, true);
  // The effect is set only now, after the window has given way and just before the turn that uses
  // it.
  modMainStart::Setting(cfg::kTransitionSlot) = code;
  for (tk::CommandButton* button : {&cmdCancelar, &cmdApplyPrev, &cmdApplyNext, &cmdAceptar, &cmdDemoAll})
    button->SetEnabled(false);
  if (turnPage_) core::RunSkipping([this, forward] { turnPage_(forward); });
  // This sets the arrows and the demonstration button for the page now shown; OK and Cancel don't
  // depend on the page and are enabled separately.
  UpdateApplyButtons();
  cmdCancelar.SetEnabled(true);
  cmdAceptar.SetEnabled(true);
  if (previewing)
    modTransparency::SetWindowTransparency(hWnd(), kFullyOpaque);
  else
    modTransparency::FadeWindow(hWnd(), kFadeSpeed, kFadeDelay, false);
}

void frmTransition::cmdApplyPrev_Click() {
  if (!m_bBusy) Apply(false);
}

void frmTransition::cmdApplyNext_Click() {
  if (!m_bBusy) Apply(true);
}

void frmTransition::Combo1_Click() {
  // The direction list is updated first, so its state already fits the new effect while the
  // preview plays.
  ApplyGreying();
  PreviewChoice();
}

void frmTransition::Combo2_Click() {
  PreviewChoice();
}

// None and random have nothing to show; a preview goes back where the last one came from.
void frmTransition::PreviewChoice() {
  const int position = Combo1.ListIndex();
  if (position == 0 || position == slideshow::kRandomPosition || !m_bReady || m_bBusy) return;
  // This must be set before Apply, which reads it to choose between the quick transparency and the
  // fade.
  FlagSet previewing(modMainStart::TransitionPreviewing);
  const slideshow::ApplyButtons buttons{cmdApplyPrev.Enabled(), cmdApplyNext.Enabled(), false};
  switch (slideshow::ChoosePreviewTurn(buttons, m_bLastPreviewNext)) {
    case slideshow::PreviewTurn::Forward:
      Apply(true);
      m_bLastPreviewNext = true;
      break;
    case slideshow::PreviewTurn::Backward:
      Apply(false);
      m_bLastPreviewNext = false;
      break;
    case slideshow::PreviewTurn::None:
      break;
  }
}

void frmTransition::cmdDemoAll_Click() {
  if (m_bBusy) return;
  const int remembered = Combo1.ListIndex();
  // The first turn goes forward if it can, otherwise backward, and the direction then alternates.
  // Starting on page 4 of a single-page view, the demonstration moves between 5 and 4 and never
  // wanders through the document.
  bool forward;
  if (cmdApplyNext.Enabled())
    forward = true;
  else if (cmdApplyPrev.Enabled())
    forward = false;
  else
    return;
  FlagSet busy(m_bBusy);
  // Apply enables OK and the arrows again at its end, so this is repeated after each turn. Cancel
  // stays enabled because it is the way to stop.
  const auto holdOff = [this] {
    for (tk::Control* control : std::initializer_list<tk::Control*>{&cmdAceptar, &cmdApplyPrev, &cmdApplyNext, &Combo1})
      control->SetEnabled(false);
    cmdCancelar.SetEnabled(true);
  };
  holdOff();
  // Cancel pressed during a single preview sets this flag too; left standing, it would end the
  // demonstration after its first turn.
  m_bStopDemo = false;
  FlagSet previewing(modMainStart::TransitionPreviewing);
  m_bReady = false;
  // The loop runs from 1 to just before the random entry, which leaves out "none" at 0 and random
  // itself.
  for (int position = 1; position < slideshow::kRandomPosition; ++position) {
    Combo1.SetListIndex(position);
    // Cancel pressed during this pause is noticed only after the turn that follows, where the flag
    // is checked.
    ui::WaitSeconds(kDemoPause);
    // The session's end may have unloaded the window meanwhile.
    if (!IsLoaded()) return;
    Apply(forward);
    m_bLastPreviewNext = forward;
    forward = !forward;
    holdOff();
    if (m_bStopDemo) {
      m_bStopDemo = false;
      break;
    }
  }
  // The user's effect is selected again while m_bReady is still false, so this doesn't start
  // another preview.
  Combo1.SetListIndex(remembered);
  modMainStart::TransitionPreviewing = false;
  m_bReady = true;
  cmdAceptar.SetEnabled(true);
  Combo1.SetEnabled(true);
  // The arrows as the shown page allows, not both: "previous" on page 1 would turn nothing.
  UpdateApplyButtons();
}

void frmTransition::cmdAceptar_Click() {
  if (m_bBusy) return;
  // Storing again is needed even after trials, because the settings may hold another effect by
  // now: the demonstration leaves the last one it played.
  modMainStart::Setting(cfg::kTransitionSlot) = StoreTransitionChoice();
  ReturnAndClose();
}

// During the demonstration Cancel only asks it to stop after the turn in progress.
void frmTransition::cmdCancelar_Click() {
  if (modMainStart::TransitionPreviewing || m_bBusy) {
    m_bStopDemo = true;
    return;
  }
  PutSavedBack();
  ReturnAndClose();
}

// Only the live settings are reset here; ReturnAndClose then passes them to the configuration.
void frmTransition::PutSavedBack() {
  modMainStart::Setting(cfg::kTransitionSlot) = m_sSavedEffect;
  modMainStart::Setting(cfg::kTransitionDirectionSlot) = m_sSavedDirection;
  modMainStart::Setting(cfg::kTransitionSpeedSlot) = m_sSavedSpeed;
}

// Both OK and Cancel end here, and the live settings must already hold the wanted values, because
// they are what is handed to the configuration. The buttons are disabled first, so that no click
// starts another action while the page is shown again.
void frmTransition::ReturnAndClose() {
  for (tk::CommandButton* button : {&cmdCancelar, &cmdApplyPrev, &cmdApplyNext, &cmdAceptar, &cmdDemoAll})
    button->SetEnabled(false);
  // Trials may have left another page open, so the one shown when the dialog was loaded is brought
  // back, whichever way it closes.
  if (modMainStart::CurrentPage[0] != m_iSavedPage) core::RunSkipping([this] { viewer::ShowPage(m_iSavedPage, {}); });
  for (const int slot : {cfg::kTransitionSlot, cfg::kTransitionDirectionSlot, cfg::kTransitionSpeedSlot})
    modMainStart::AppConfig.ChangeSetting(slot, modMainStart::Setting(slot));
  tk::Unload(*this);
}
