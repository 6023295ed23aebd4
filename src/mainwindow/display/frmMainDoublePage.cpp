// The double-page switches: double page on or off, the change of pairs, the seven options, and
// the launcher of the double-page settings panel. The page engine reads the items' ticks, so every
// switch keeps its setting equal to its tick.
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/CommandFrame.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/display/DoublePagePanel.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "viewer/modDoublePages.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int32_t kLearnBudgetMs = 1200;

// Before the first page of a list nothing is on screen to show again.
bool PageShown() {
  return modMainStart::OpenMode != modMainStart::OpenModes::Nothing && modMainStart::CurrentPage[0] >= 1;
}

int16_t FirstShown() {
  return modMainStart::CurrentPage[0];
}

}  // namespace

void frmMain::WireDoublePageMenu() {
  const std::pair<tk::Menu*, void (*)(frmMain&)> handlers[] = {
      {&menuDoublePage, [](frmMain& f) { f.menuDoublePage_Click(); }},
      {&menuDoublePageChangePairs, [](frmMain& f) { f.menuDoublePageChangePairs_Click(); }},
      {&menuDoublePageConfig, [](frmMain& f) { f.menuDoublePageConfig_Click(); }},
      {&menudoublepagseparation, [](frmMain& f) { f.menudoublepagseparation_Click(); }},
      {&menudoublepagShadow, [](frmMain& f) { f.menudoublepagShadow_Click(); }},
      {&mnuDoublePageIgualarSize, [](frmMain& f) { f.mnuDoublePageIgualarSize_Click(); }},
      {&menuDoublePageV, [](frmMain& f) { f.menuDoublePageV_Click(); }},
      {&menuDoublePageShowLast, [](frmMain& f) { f.menuDoublePageShowLast_Click(); }},
      {&MenuMangaDoublePage, [](frmMain& f) { f.MenuMangaDoublePage_Click(); }},
      {&mnuDoublePageNativas, [](frmMain& f) { f.mnuDoublePageNativas_Click(); }},
  };
  for (const auto& [item, run] : handlers) item->Click = [this, run = run] { run(*this); };
}

void frmMain::ShowDoublePageState(bool on) {
  LightButton(cmdDoublePage, on);
  cmdDoublePagePairs.SetEnabled(on);
  for (tk::Menu* item :
       {&menuDoublePageChangePairs, &MenuMangaDoublePage, &menudoublepagseparation, &menudoublepagShadow,
        &menuDoublePageV, &mnuDoublePageNativas, &mnuDoublePageIgualarSize, &menuDoublePageShowLast})
    item->SetEnabled(on);
}

// The setting's text follows the tick at once; its marks come last, after the page is shown.
void frmMain::menuDoublePage_Click() {
  viewer::SavedScrollPos = {0, 0};
  menuDoublePage.SetChecked(!menuDoublePage.Checked());
  const bool on = menuDoublePage.Checked();
  modMainStart::AppConfig.Slot(cfg::kDoublePageSlot) = on ? "1" : "0";
  ShowDoublePageState(on);
  menuDoublePageShowLast.SetChecked(cfg::Flag(cfg::kShowLastSlot));
  menuDoublePageV.SetChecked(cfg::Flag(cfg::kVerticalDoubleSlot));
  MenuMangaDoublePage.SetChecked(!cfg::Is(cfg::kMangaDoubleSlot, 0));
  mnuDoublePageNativas.SetChecked(!cfg::Is(cfg::kSpreadDetectionSlot, 0));
  // With nothing shown there is no page to learn from or to pair.
  if (PageShown()) {
    if (on) viewer::LearnSinglePageRatio(false, kLearnBudgetMs, FirstShown(), Settings());
    viewer::ShowPage(FirstShown(), {});
  }
  modMainStart::AppConfig.ConfigDirty[cfg::kDoublePageSlot] = true;
  modMainStart::AppConfig.ConfigChanged = true;
}

// The second page of a pair opens the next pair in the plain pairing; otherwise the first page
// shown is asked for again under the new pairing.
void frmMain::menuDoublePageChangePairs_Click() {
  if (!PageShown() || !menuDoublePage.Checked()) return;
  const bool shifted = cfg::Is(cfg::kPairingSlot, 0);
  cfg::SetFlag(cfg::kPairingSlot, shifted);
  const int16_t second = modMainStart::CurrentPage[1];
  viewer::ShowPage(!shifted && second != -1 ? second : FirstShown(), {});
}

void frmMain::ToggleLaidOutOption(tk::Menu& item, int slot) {
  mainwindow::ToggleStored(item, slot);
  if (PageShown()) Form_Resize2(true);
}

void frmMain::menudoublepagseparation_Click() {
  ToggleLaidOutOption(menudoublepagseparation, cfg::kSeparationSlot);
}

void frmMain::menudoublepagShadow_Click() {
  ToggleLaidOutOption(menudoublepagShadow, cfg::kShadowSlot);
}

void frmMain::mnuDoublePageIgualarSize_Click() {
  ToggleLaidOutOption(mnuDoublePageIgualarSize, cfg::kSameHeightSlot);
}

// The order of a single page does not change. The layout pass keeps the title's page names, so
// they are put in the new order first, as the page numbers beside them are.
void frmMain::MenuMangaDoublePage_Click() {
  mainwindow::ToggleStored(MenuMangaDoublePage, cfg::kMangaDoubleSlot);
  if (!menuDoublePage.Checked() || !PageShown()) return;
  PageNameCaption = GetFileNameCaption(modMainStart::CurrentPage[0], modMainStart::CurrentPage[1]);
  Form_Resize2(true);
}

// A ratio learned for side-by-side pages is no use for stacked ones: it is learned again and the
// pages reloaded, so a spread is judged by the new rule.
void frmMain::menuDoublePageV_Click() {
  mainwindow::ToggleStored(menuDoublePageV, cfg::kVerticalDoubleSlot);
  if (!PageShown()) return;
  viewer::SpreadRatioLearned = false;
  if (!menuDoublePage.Checked()) return;
  if (!cfg::Is(cfg::kSpreadDetectionSlot, 0)) {
    viewer::LearnSinglePageRatio(true, kLearnBudgetMs, FirstShown(), Settings());
    viewer::ShowPageOptions reload;
    reload.a_bReload = true;
    viewer::ShowPage(FirstShown(), reload);
  } else {
    Form_Resize2(true);
  }
}

// It acts at the next page step.
void frmMain::menuDoublePageShowLast_Click() {
  mainwindow::ToggleStored(menuDoublePageShowLast, cfg::kShowLastSlot);
}

void frmMain::mnuDoublePageNativas_Click() {
  mainwindow::ToggleStored(mnuDoublePageNativas, cfg::kSpreadDetectionSlot);
  if (!PageShown() || !menuDoublePage.Checked()) return;
  viewer::LearnSinglePageRatio(false, kLearnBudgetMs, FirstShown(), Settings());
  viewer::ShowPage(FirstShown(), {});
}

// The panel's check boxes run the handlers above while it is open; afterwards the toolbar is
// brought in line with double page, whatever the panel did.
void frmMain::menuDoublePageConfig_Click() {
  mainwindow::CommandFrame frame(*this, {});
  frame.ShowWindow([this](tk::Form&) { mainwindow::ShowDoublePagePanel(*this); });
  const bool on = menuDoublePage.Checked();
  modMainStart::AppConfig.Slot(cfg::kDoublePageSlot) = on ? "1" : "0";
  ShowDoublePageState(on);
}
