// The creation options dialog: its controls, loading, texts and the handlers of its boxes. OK,
// Cancel and the keys are in frmFileInfoOk.cpp.
#include "containers/jobs/frmFileInfo.h"

#include <algorithm>
#include <array>

#include "containers/PresentationPreviewHooks.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

using modMainStart::AppConfig;

// Caps Lock is polled rather than signalled, so the notice can lag behind the key by up to half a
// second.
constexpr int kCapsLockCheckMs = 500;
// Index of the comment box in Text1. It alone gets many lines and the long limit; the boxes at 1
// to 3 are single lines sharing the short one.
constexpr int kComment = 0;
constexpr int kInfoTextLength = 60, kCommentMaxLength = 10000;
// A list starts at its label's left edge plus this many label widths: a label at 390 that is 2000
// wide puts its list at 390 + 2300 = 2690.
constexpr double kListOffset = 1.15;
constexpr const char* kLabelTail = ":       ";
// The position here is the format number itself: OK stores the list's index in CreateImageFormat
// and Form_Load selects by it, so reordering the names changes what a stored number means.
constexpr const char* kSaveFormatNames[] = {"Original", ".JPG", ".PNG", ".WEBP", ".BMP"};
// The position is also the value kept in the quality setting (0 to 2), so new entries cannot be
// put in between without shifting saved choices.
constexpr const char* kSaveQualityKeys[] = {"FRM1_MENU_JPEGQUALITY1", "FRM1_MENU_JPEGQUALITY2",
                                            "FRM1_MENU_JPEGQUALITY3"};

int CheckValueOf(bool on) {
  return on ? tk::vbChecked : tk::vbUnchecked;
}

// Any value other than vbChecked counts as unticked, and a box that already agrees is not written
// to. A caller that needs the follow-up work of a click must therefore run it itself, as Form_Load
// does with Check1_Click.
void SetTicked(tk::CheckBox& box, bool on) {
  if ((box.Value() == tk::vbChecked) != on) box.SetValue(CheckValueOf(on));
}

}  // namespace

frmFileInfo::frmFileInfo() : Form("frmFileInfo") {
  ui::SetFixedDialogStyle(*this);
  SetShowInTaskbar(false);
  PlaceControls();
  cmbFormatoImagenes.SetStyle(tk::vbComboDropdownList);
  cmbCalidadGuardado.SetStyle(tk::vbComboDropdownList);
  for (int i = 0; i < Text1.Count(); ++i) {
    Text1[i].SetFont(ui::MakeFont("Courier New", 9.75));
    Text1[i].SetMaxLength(i == kComment ? kCommentMaxLength : kInfoTextLength);
    // The texts start locked and grey, the look Check1_Click gives them while Check1 is unticked.
    Text1[i].SetLocked(true);
    Text1[i].SetBackColor(tk::vbButtonFace);
  }
  Text1[kComment].SetMultiLine(true);
  Text1[kComment].SetScrollBars(tk::vbVertical);
  for (tk::TextBox* box : {&txtPassword, &txtPassword2}) box->SetPasswordChar("*");
  lblBloqMay.SetVisible(false);
  lblBloqMay.SetAlignment(tk::vbCenter);
  lblBloqMay.SetForeColor(tk::vbActiveTitleBar);
  tmrDetectaBloqMay.SetInterval(kCapsLockCheckMs);
  // Runs only while the password box is ticked; chkPassw_Click switches it.
  tmrDetectaBloqMay.SetEnabled(false);
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmFileInfo::PlaceControls() {
  // The inner area is fixed and the frame is added to it, so the positions below hold whatever the
  // border's thickness.
  SetWidth(9510 + FrameWidth());
  SetHeight(8580 + FrameHeight());
  chkUsarMejoraDeColores.Move(105, 60, 9315, 375);
  chkUsarMejoraDeColores2.Move(105, 420, 9315, 375);
  // The labels are moved with a zero size because the autosizing set below takes their size from
  // the caption.
  lblFormatoImagenes.Move(390, 1005, 0, 0);
  cmbFormatoImagenes.Move(3000, 960, 2055, 315);
  lblCalidadguardado.Move(390, 1440, 0, 0);
  cmbCalidadGuardado.Move(3000, 1395, 2055, 315);
  chkPresentation.Move(105, 1920, 9315, 375);
  chkBanner.Move(105, 2280, 9315, 375);
  Check1.Move(105, 2640, 9195, 375);
  lblAuthor.Move(390, 3135, 0, 0);
  Text1[1].Move(1880, 3105, 7305, 360);
  lblDate.Move(390, 3480, 0, 0);
  Text1[2].Move(1880, 3465, 7305, 360);
  lblType.Move(390, 3855, 0, 0);
  Text1[3].Move(1880, 3825, 7305, 360);
  lblcomment.Move(390, 4260, 0, 0);
  Text1[kComment].Move(385, 4515, 9020, 1770);
  chkPassw.Move(105, 6490, 9135, 255);
  Label1.Move(390, 6980, 0, 0);
  txtPassword.Move(2620, 6920, 4305, 360);
  Label2.Move(390, 7330, 0, 0);
  txtPassword2.Move(2620, 7280, 4305, 360);
  lblBloqMay.Move(3040, 7695, 3495, 255);
  cmdAceptar.Move(3420, 8120, 1140, 340);
  cmdCancelar.Move(4965, 8120, 1140, 340);
  for (tk::Label* label : {&lblFormatoImagenes, &lblCalidadguardado, &lblAuthor, &lblDate, &lblType, &lblcomment,
                           &Label1, &Label2, &lblBloqMay}) {
    label->SetBackStyle(0);
    // The Caps Lock notice keeps its fixed width, as its centred text needs a box wider than
    // itself.
    if (label != &lblBloqMay) label->SetAutoSize(true);
  }
  // The array's order is the order in which Tab visits the controls, so the comment box comes
  // after author, date and type although its index is 0. Keep the size equal to the number of
  // entries: a larger one would leave null pointers for the loop below to follow.
  const std::array<tk::Control*, 17> tabOrder = {&chkUsarMejoraDeColores,
                                                 &chkUsarMejoraDeColores2,
                                                 &cmbFormatoImagenes,
                                                 &cmbCalidadGuardado,
                                                 &chkPresentation,
                                                 &chkBanner,
                                                 &Check1,
                                                 &Text1[1],
                                                 &Text1[2],
                                                 &Text1[3],
                                                 &Text1[kComment],
                                                 &chkPassw,
                                                 &txtPassword,
                                                 &txtPassword2,
                                                 &cmdAceptar,
                                                 &cmdCancelar,
                                                 &lblBloqMay};
  int tab = 0;
  for (tk::Control* control : tabOrder) control->SetTabIndex(tab++);
}

void frmFileInfo::WireEvents() {
  Load = [this] { Form_Load(); };
  QueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Check1.Click = [this] { Check1_Click(); };
  chkPassw.Click = [this] { chkPassw_Click(); };
  tmrDetectaBloqMay.Timer = [this] { tmrDetectaBloqMay_Timer(); };
  cmbFormatoImagenes.Click = [this] { ImprovementChanged(); };
  cmbFormatoImagenes.Change = [this] { ImprovementChanged(); };
  // Every way the box can change passes through the same rules.
  chkUsarMejoraDeColores.Click = [this] { ImprovementChanged(); };
  chkUsarMejoraDeColores.KeyDown = [this](int&, int) { ImprovementChanged(); };
  chkUsarMejoraDeColores.LostFocus = [this] { ImprovementChanged(); };
  chkUsarMejoraDeColores.MouseDown = [this](int, int, double, double) { ImprovementChanged(); };
  // Each box's handler captures its own index, since Text1_GotFocus treats the comment box
  // differently.
  Text1.Wire([this](tk::TextBox& box, int index) { box.GotFocus = [this, index] { Text1_GotFocus(index); }; });
}

// The fonts come first: the lists are placed by their labels' measured widths.
void frmFileInfo::Uploadlanguage() {
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
  // The common fonts have just been applied to the whole form, so the info texts need their
  // fixed-pitch font again.
  for (int i = 0; i < Text1.Count(); ++i) Text1[i].SetFont(ui::MakeFont("Courier New", 9.75));
  lblCalidadguardado.SetCaption(AppLanguage.GetString("FRM1_MENU_JPEGQUALITY") + kLabelTail);
  // The caption has to be set before this line, because the autosized label's width decides where
  // the list goes.
  cmbCalidadGuardado.Move(lblCalidadguardado.Left() + kListOffset * lblCalidadguardado.Width(),
                          cmbCalidadGuardado.Top(), cmbCalidadGuardado.Width(), cmbCalidadGuardado.Height());
  // Clearing the list drops its selection, so the index is kept and put back once the items exist
  // in the new language. During Form_Load there is no real choice yet; the saved one is selected
  // after this method returns.
  const int quality = cmbCalidadGuardado.ListIndex();
  cmbCalidadGuardado.Clear();
  for (const char* key : kSaveQualityKeys) cmbCalidadGuardado.AddItem(AppLanguage.GetString(key));
  cmbCalidadGuardado.SetListIndex(quality);
  lblFormatoImagenes.SetCaption(AppLanguage.GetString("FRMCREATE_IMAGEFORMAT") + kLabelTail);
  cmbFormatoImagenes.Move(lblFormatoImagenes.Left() + kListOffset * lblFormatoImagenes.Width(),
                          cmbFormatoImagenes.Top(), cmbFormatoImagenes.Width(), cmbFormatoImagenes.Height());
  // Both lists move to the larger of the two offsets so that they line up and neither covers its
  // label: with lefts of 2690 and 2230, both end at 2690.
  const double listLeft = std::max(cmbCalidadGuardado.Left(), cmbFormatoImagenes.Left());
  cmbCalidadGuardado.SetLeft(listLeft);
  cmbFormatoImagenes.SetLeft(listLeft);
  const int format = cmbFormatoImagenes.ListIndex();
  cmbFormatoImagenes.Clear();
  for (const char* name : kSaveFormatNames) cmbFormatoImagenes.AddItem(name);
  cmbFormatoImagenes.SetListIndex(format);

  chkUsarMejoraDeColores.SetCaption(AppLanguage.GetString("FRMIEXTRACT2_IMPROVEIMAGE"));
  chkUsarMejoraDeColores2.SetCaption(AppLanguage.GetString("FRMCREATE_IMPROVEIMAGENODEFAULT"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  Check1.SetCaption(AppLanguage.GetString("FRMFILEINFO_INSERTCOMMENT"));
  lblAuthor.SetCaption(AppLanguage.GetString("FRMSEARCH_AUTHOR"));
  lblDate.SetCaption(AppLanguage.GetString("FRMSEARCH_DATE"));
  lblType.SetCaption(AppLanguage.GetString("FRMSEARCH_TYPE"));
  lblcomment.SetCaption(AppLanguage.GetString("FRMFILEINFO_COMMENT"));
  chkBanner.SetCaption(AppLanguage.GetString("FRMFILEINFO_DONOTADDBANNER"));
  chkPresentation.SetCaption(AppLanguage.GetString("FRMPRESENTATION_CREATE"));
  chkPassw.SetCaption(AppLanguage.GetString("FRMPASSWORD_PROTECT"));
  Label1.SetCaption(AppLanguage.GetString("FRMPASSWORD_ENTERPASSWORD"));
  Label2.SetCaption(AppLanguage.GetString("FRMPASSWORD_REENTERPASSWORD"));
  lblBloqMay.SetCaption(AppLanguage.GetString("FRMPASSWORD_CAPSLOCK"));
}

void frmFileInfo::Form_Load() {
  using namespace modMainStart;
  // Only OK answers: a window closed otherwise (or hidden by the program's end) made no choice.
  CreateRequestCancelled = true;
  // The password starts switched off at each load, whatever was chosen last time.
  SetPasswordBoxesOn(false);
  chkPassw.SetValue(tk::vbUnchecked);
  const bool improve = cfg::Flag(cfg::kWriteImprovedSlot);
  const bool mark = cfg::Flag(cfg::kCreatedMarkerSlot);
  modToFlat::ToFlat(Controls(), 1, hWnd());
  // This fills the two lists, so it must run before the selections below.
  Uploadlanguage();
  const int16_t format = CreateImageFormat;
  // Only 0 to 4 name a format; a stored -1 or 5 selects entry 0, "Original".
  cmbFormatoImagenes.SetListIndex(format >= 0 && format < static_cast<int16_t>(std::size(kSaveFormatNames)) ? format
                                                                                                            : 0);
  // The ticks come from the saved settings here, not from the boxes. The format must already be
  // selected, because RuleInputs reads it from the list.
  ApplyOptionStates(containers::CreateOptionRules(RuleInputs(improve, mark)));
  // A saved 0 or 1 is selected as it is; every other value selects the last entry, 2.
  cmbCalidadGuardado.SetListIndex(cfg::Is(cfg::kSaveQualitySlot, 0) ? 0 : cfg::Is(cfg::kSaveQualitySlot, 1) ? 1 : 2);
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  const bool anyInfo = std::any_of(CreateInfoFields.begin(), CreateInfoFields.end(),
                                   [](const std::string& field) { return !field.empty(); });
  // The box starts ticked only when the texts came from the open file and at least one of them is
  // not empty.
  SetTicked(Check1, CreateInfoFromOpenFile && anyInfo);
  // Called directly because SetTicked leaves a matching box alone, and the colours and locks must
  // agree with the tick in either case.
  Check1_Click();
  // The texts are filled in even when Check1 is unticked; they then stay hidden, and ticking the
  // box reveals them.
  for (int i = 0; i < Text1.Count(); ++i) Text1[i].SetText(CreateInfoFields[static_cast<size_t>(i)]);
  SetTicked(chkBanner, cfg::Flag(cfg::kNoBannerSlot));
  const bool slideshows = containers::CurrentPresentationPreviewHooks().Available();
  chkPresentation.SetEnabled(slideshows);
  // Without slideshow support the box is disabled and unticked, even if CreatePresentation is
  // still set from before.
  SetTicked(chkPresentation, slideshows && CreatePresentation);
}

// The desktop's close request is Cancel.
void frmFileInfo::Form_QueryUnload(int& /*Cancel*/, int UnloadMode) {
  // OK and Cancel unload the form by code and have already stored their answer, so only a close
  // from the window's own menu may be turned into a cancel here. Without this test, OK's answer
  // would be overwritten.
  if (UnloadMode != tk::vbFormControlMenu) return;
  modMainStart::CreatePasswordMode = 0;
  modMainStart::CreateRequestCancelled = true;
}

// The ticks are parameters because the callers take them from different places: Form_Load from the
// saved settings, ImprovementChanged from the boxes.
containers::CreateOptionInputs frmFileInfo::RuleInputs(bool improveTicked, bool markTicked) const {
  containers::CreateOptionInputs in;
  in.normalise = AppConfig.Slot(cfg::kNormColorSlot);
  in.marginCrop = AppConfig.Slot(cfg::kReduceMarginSlot);
  in.openMode = modMainStart::OpenMode;
  in.containerPath = modMainStart::FileList().Tag();
  in.asciiView = modProcessProgress::JobPageView.ascii;
  in.improveTicked = improveTicked;
  in.markTicked = markTicked;
  // No selection (-1) counts as entry 0, the same fallback StoreImageChoices uses.
  in.formatIndex = cmbFormatoImagenes.ListIndex() < 0 ? 0 : cmbFormatoImagenes.ListIndex();
  return in;
}

void frmFileInfo::ApplyOptionStates(const containers::CreateOptionStates& states) {
  // Setting the improvement box can raise the events wired to ImprovementChanged. The flag makes
  // that method return at once, so the rules are not run again on half-applied states.
  m_bApplying = true;
  chkUsarMejoraDeColores.SetEnabled(states.improveEnabled);
  SetTicked(chkUsarMejoraDeColores, states.improveTicked);
  chkUsarMejoraDeColores2.SetEnabled(states.markEnabled);
  SetTicked(chkUsarMejoraDeColores2, states.markTicked);
  lblCalidadguardado.SetEnabled(states.qualityShown);
  // The list's visibility is also read by StoreImageChoices, which saves the quality only while
  // the list is shown.
  cmbCalidadGuardado.SetVisible(states.qualityShown);
  lblCalidadguardado.SetVisible(states.qualityShown);
  m_bApplying = false;
}

void frmFileInfo::ImprovementChanged() {
  if (m_bApplying) return;
  // Nothing is saved here; the settings change only when OK stores the ticks.
  ApplyOptionStates(
      containers::CreateOptionRules(RuleInputs(IsTicked(chkUsarMejoraDeColores), IsTicked(chkUsarMejoraDeColores2))));
}

// Unticked, the texts stay but cannot be seen or changed.
void frmFileInfo::Check1_Click() {
  const bool on = IsTicked(Check1);
  for (int i = 0; i < Text1.Count(); ++i) {
    tk::TextBox& box = Text1[i];
    box.SetBackColor(on ? tk::vbWindowBackground : tk::vbButtonFace);
    // When off, the text takes the background's colour, which hides it without clearing it, so
    // ticking the box again brings back what was typed.
    box.SetForeColor(on ? tk::vbWindowText : tk::vbButtonFace);
    box.SetLocked(!on);
  }
}

void frmFileInfo::Text1_GotFocus(int Index) {
  if (IsTicked(Check1)) {
    // The comment keeps its caret position. Selecting all of a long text on entry would let the
    // next key replace it.
    if (Index == kComment) return;
    Text1[Index].SetSelStart(0);
    // The selection is counted by CharCount, not by the string's size(), which gives bytes.
    Text1[Index].SetSelLength(tk::CharCount(Text1[Index].Text()));
  } else if (!modMainStart::WorkerMode) {
    // While the texts are off, focus passes on to OK so that it does not rest in a locked,
    // blank-looking box. In worker mode the focus is left alone.
    cmdAceptar.SetFocus();
  }
}

void frmFileInfo::SetPasswordBoxesOn(bool on) {
  // The entries are not cleared when switched off; StorePasswordChoice ignores them while the box
  // is unticked.
  for (tk::TextBox* box : {&txtPassword, &txtPassword2}) {
    box->SetBackColor(on ? tk::vbWindowBackground : tk::vbButtonFace);
    box->SetEnabled(on);
  }
}

void frmFileInfo::chkPassw_Click() {
  const bool on = IsTicked(chkPassw);
  tmrDetectaBloqMay.SetEnabled(on);
  // The boxes must be enabled before the focus is moved below, as a disabled control cannot take
  // it.
  SetPasswordBoxesOn(on);
  if (on) {
    // Checked at once, so the notice need not wait for the first tick of the timer.
    tmrDetectaBloqMay_Timer();
    txtPassword.SetFocus();
  } else {
    // With the timer stopped, nothing else would take the notice away.
    lblBloqMay.SetVisible(false);
  }
}

void frmFileInfo::tmrDetectaBloqMay_Timer() {
  const bool on = modMainStart::IsCapsLockOn();
  // Written only on a change, so the label is not touched at every tick.
  if (lblBloqMay.Visible() != on) lblBloqMay.SetVisible(on);
}
