/*
 * Runs the tick boxes and buttons of the shared settings frame and writes the ticked parts in one
 * commit. ShowParts resets the frame and has the derived dialog set its texts; from then on each
 * click on a box decides whether OK is enabled, and CommitTicked does the writing. Boxes, contents
 * and error texts are all indexed by Part, so their order must stay that of the enum. The result
 * leaves through the caller's Written, because the commit ends by unloading the form.
 */
#include "dialogs/SettingsPartsForm.h"

#include "core/CoreHooks.h"
#include "core/SettingsCommit.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "manager/StoreFiles.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {}  // namespace

SettingsPartsForm::SettingsPartsForm(const char* name) : Form(name) {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  lblRestart.SetAlignment(tk::vbCenter);
  KeyPress = [this](int& KeyAscii) {
    if (KeyAscii == tk::vk::kEscape) cmdCancelar_Click();
  };
  Check1.Wire([this](tk::CheckBox& box, int) { box.Click = [this] { Check1_Click(); }; });
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  // Uploadlanguage is pure virtual, so the constructor only stores a call to it; the derived
  // dialog must be complete before that call runs.
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

// Wide enough for the longest English caption in the desktop's fonts.
void SettingsPartsForm::PlaceControls() {
  SetWidth(500 * ui::kDesignPixel + FrameWidth());
  SetHeight(170 * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(Frame1, 8, 4, 484, 92);
  for (int i = 0; i < 3; ++i) {
    ui::PlaceInPixels(Check1[i], 10, 14 + 25 * i, 464, 22);
    Check1[i].SetTabIndex(i);
  }
  ui::PlaceInPixels(lblRestart, 8, 104, 484, 20);
  // Two buttons of 84 with 16 between them leave 158 free on either side of the 500 pixels.
  ui::PlaceInPixels(cmdAceptar, 158, 132, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 258, 132, 84, 26);
  cmdAceptar.SetTabIndex(3);
  cmdCancelar.SetTabIndex(4);
}

void SettingsPartsForm::ShowParts(bool positionsEnabled, bool ratingsEnabled) {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  Check1[kConfig].SetEnabled(true);
  Check1[kPositions].SetEnabled(positionsEnabled);
  Check1[kRatings].SetEnabled(ratingsEnabled);
  for (int i = 0; i < 3; ++i) Check1[i].SetValue(tk::vbUnchecked);
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  cmdAceptar.SetEnabled(false);
}

void SettingsPartsForm::SetTexts(const char* titleKey, const char* restartKey) {
  // Kept as a member because ShowError uses it as the title of its box.
  title_ = AppLanguage.GetString(titleKey);
  SetCaption(title_);
  lblRestart.SetCaption("(" + AppLanguage.GetString(restartKey) + ")");
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void SettingsPartsForm::ShowError(const std::string& text) {
  modMainStart::ShowGuardedBox(text, tk::vbCritical, title_);
}

void SettingsPartsForm::Check1_Click() {
  cmdAceptar.SetEnabled(Ticked(kConfig) || Ticked(kPositions) || Ticked(kRatings));
}

void SettingsPartsForm::cmdCancelar_Click() {
  tk::Unload(*this);
}

std::string SettingsPartsForm::PartPath(Part part) {
  switch (part) {
    case kPositions:
      return manager::StorePath(manager::kPagePositionsFileName);
    case kRatings:
      return manager::StorePath(manager::kRatingsFileName);
    default:
      return modMainStart::AppConfig.ConfigFile.GetPath();
  }
}

void SettingsPartsForm::CommitTicked(const std::string (&contents)[3], const char* const (&errors)[3]) {
  // This has to come before the commit: a later run of the timer could write the settings over the
  // file just replaced.
  if (Ticked(kConfig)) StopSettingsWriter();
  std::vector<core::CommitTarget> targets;
  std::vector<Part> parts;
  for (Part part : {kPositions, kRatings, kConfig}) {
    if (!Ticked(part)) continue;
    targets.push_back({PartPath(part), contents[part]});
    parts.push_back(part);
  }
  const std::string folder = modManageFiles::GetFolderPart(PartPath(kConfig));
  const int failed = core::CommitSettingsFiles(folder.empty() ? "." : folder, targets);
  if (failed >= 0) {
    // The commit reports a place in targets, not a Part. With only the ratings and the
    // configuration ticked, place 0 is the ratings: parts[0] is 2, so errors[2] is shown.
    ShowError(errors[parts[failed]]);
  } else if (written != nullptr) {
    // The ticks are read here, while the form still exists.
    written->config = Ticked(kConfig);
    written->positions = Ticked(kPositions);
    written->ratings = Ticked(kRatings);
  }
  tk::Unload(*this);
}

void SettingsPartsForm::StopSettingsWriter() {
  auto& resources = tk::FormOf<frmResources>();
  resources.tmrReWriteCfg_Timer();
  resources.tmrReWriteCfg.SetEnabled(false);
}
