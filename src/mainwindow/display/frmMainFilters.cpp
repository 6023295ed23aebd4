// Colour improvement, margin cropping, the ASCII-art view and the settings dialogs they open: the
// switches, their settings and button colours, and the reload of the shown page after a change.
#include <cmath>
#include <functional>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "dialogs/frmFilter.h"
#include "exports/frmToASCIIConfig.h"
#include "imaging/PageFilterArguments.h"
#include "imaging/modConvertToASCII.h"
#include "language/CLanguage.h"
#include "mainwindow/CommandFrame.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/frmTransition.h"
#include "ui/frmResources.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

// Arms the unload timer: its first tick starts the count towards freeing the library.
constexpr int kLibraryUnloadArmedMs = 1;
constexpr const char* kAsciiLibraryMissing = "ERROR libglyphor.so";

bool SomethingOpen() {
  return modMainStart::OpenMode != modMainStart::OpenModes::Nothing;
}

bool ComicOpen() {
  return modVisualFunctions::IsComicArchiveOpen();
}

// The shown page loaded, filtered (or converted) anew.
void ReloadAfterChange() {
  if (SomethingOpen()) viewer::ShowPageAgain();
}

// The tab divides the caption from the shortcut text. That text is built from the modifier and key
// settings at each call, so a changed shortcut shows up only when UpdateMenuReduceMargin sets the
// captions again.
std::string WithMarginShortcut(const std::string& caption) {
  return caption + "\t" +
         modShortcutKeys::ShortcutToText(
             modMainStart::Setting(modShortcutKeys::ModifierSlot(modShortcutKeys::kMarginRow)),
             modMainStart::Setting(modShortcutKeys::KeySlot(modShortcutKeys::kMarginRow)), false);
}

}  // namespace

void frmMain::WireFilterMenu() {
  const std::pair<tk::Menu*, void (*)(frmMain&)> handlers[] = {
      {&mnuNormColor, [](frmMain& f) { f.mnuNormColor_Click(); }},
      {&mnuConfNorm, [](frmMain& f) { f.mnuConfNorm_Click(); }},
      {&mnuReduceMargin, [](frmMain& f) { f.mnuReduceMargin_Click(); }},
      {&mnuReduceMarginOnlyCb, [](frmMain& f) { f.mnuReduceMarginOnlyCb_Click(); }},
      {&mnuTrans, [](frmMain& f) { f.mnuTrans_Click(); }},
      {&menuToASCII, [](frmMain& f) { f.menuToASCII_Click(); }},
      {&menuToASCIIConfig, [](frmMain& f) { f.menuToASCIIConfig_Click(); }},
      {&mnuCopiarPortapapelesASCII, [](frmMain& f) { f.mnuCopiarPortapapelesASCII_Click(); }},
  };
  // `run = run` copies the function pointer into the handler. The table is a local array and is
  // gone once this method returns, so a handler must not keep a reference into it.
  for (const auto& [item, run] : handlers) item->Click = [this, run = run] { run(*this); };
}

void frmMain::mnuNormColor_Click() {
  mnuNormColor.SetChecked(!mnuNormColor.Checked());
  cfg::SetFlag(cfg::kNormColorSlot, mnuNormColor.Checked());
  // Cleared before the reload at the end, so the page is not shown again with the suspension still
  // set.
  modMainStart::NormalColourSuspended = false;
  LightButton(cmdFilter, mnuNormColor.Checked());
  // A change by hand on a document that is not a comic ends the limit to comics.
  if (cfg::Flag(cfg::kNormOnlyComicsSlot) && SomethingOpen() && !ComicOpen())
    modMainStart::AppConfig.ChangeSetting(cfg::kNormOnlyComicsSlot, "0");
  modMainStart::AppConfig.ConfigChanged = true;
  ReloadAfterChange();
}

void frmMain::mnuReduceMargin_Click() {
  SwitchMargins(mnuReduceMargin, mnuReduceMarginOnlyCb, "1");
}

void frmMain::mnuReduceMarginOnlyCb_Click() {
  SwitchMargins(mnuReduceMarginOnlyCb, mnuReduceMargin, "2");
}

// `choice` is "1" for every document, "2" for comic archives only.
void frmMain::SwitchMargins(tk::Menu& item, tk::Menu& other, const char* choice) {
  // A click on the ticked item turns cropping off; a click on the other one moves the tick across.
  // With the setting at "1", a click on the comics item goes straight to "2" without passing
  // through "0".
  item.SetChecked(!item.Checked());
  other.SetChecked(false);
  // The two slots differ when the item is switched off. Unticking the comics item stores "0" here
  // but "2" as the last choice, which ToggleReduceMargin reads to know which item to bring back.
  modMainStart::AppConfig.ChangeSetting(cfg::kReduceMarginSlot, item.Checked() ? choice : "0");
  modMainStart::AppConfig.ChangeSetting(cfg::kLastMarginChoiceSlot, choice);
  LightButton(CmdReduceMargin, item.Checked() && (&item == &mnuReduceMargin || ComicOpen()));
  ReloadAfterChange();
  UpdateMenuReduceMargin();
}

// Only a setting of 0 with an item still ticked raises the notice. The ticks are not touched here,
// and a setting of 1 or 2 with neither item ticked is passed over.
void frmMain::MarginItemsFollowSetting() {
  if (cfg::Is(cfg::kReduceMarginSlot, 0) && (mnuReduceMargin.Checked() || mnuReduceMarginOnlyCb.Checked()))
    Notice({.stage = viewer::PagesNotice::Stage::MarginCropOff});
}

// Picks one of the two menu items and clicks it. If the item for every document is ticked, it is
// clicked off. If the comics item is ticked, it is clicked off with a comic open; with another
// document open, the item for every document is clicked on in its place. With neither ticked, the
// comics item is taken only for a comic whose last choice was "2".
void frmMain::ToggleReduceMargin() {
  // Copied before the click, because SwitchMargins overwrites this slot with the choice of the
  // item clicked.
  const std::string lastChoice = modMainStart::Setting(cfg::kLastMarginChoiceSlot);
  const bool comic = ComicOpen();
  bool onlyComics;
  if (mnuReduceMargin.Checked())
    onlyComics = false;
  else if (mnuReduceMarginOnlyCb.Checked())
    onlyComics = comic;
  else
    onlyComics = comic && lastChoice == "2";
  if (onlyComics)
    mnuReduceMarginOnlyCb_Click();
  else
    mnuReduceMargin_Click();
  // The toggle acts for the reader's last menu choice; it does not make one.
  modMainStart::AppConfig.ChangeSetting(cfg::kLastMarginChoiceSlot, lastChoice);
  // The click already set the captions, but from the last choice it had just written. Say a comic
  // is open, every-document cropping is on and the saved choice is "2": the click turns cropping
  // off and writes "1", and only after "2" is put back does the shortcut belong on the comics
  // item.
  UpdateMenuReduceMargin();
}

// The shortcut is shown on the item that ToggleReduceMargin would click next, so the cases here
// must match the ones there. The outcome also depends on whether a comic is open, not on the ticks
// alone.
void frmMain::UpdateMenuReduceMargin() {
  const std::string margins = AppLanguage.GetString("FRMMAIN_REDUCEMARGINS");
  const std::string comics = AppLanguage.GetString("FRMMAIN_REDUCEMARGINS2");
  const bool comic = ComicOpen();
  bool lit = false;
  bool shortcutOnComics = false;
  if (mnuReduceMargin.Checked()) {
    lit = true;
  } else if (mnuReduceMarginOnlyCb.Checked()) {
    // The comics item keeps its tick while another document is open, but the button is then dark
    // and the shortcut moves to the item for every document.
    lit = comic;
    shortcutOnComics = comic;
  } else {
    shortcutOnComics = comic && cfg::Is(cfg::kLastMarginChoiceSlot, 2);
  }
  LightButton(CmdReduceMargin, lit);
  mnuReduceMargin.SetCaption(shortcutOnComics ? margins : WithMarginShortcut(margins));
  mnuReduceMarginOnlyCb.SetCaption(shortcutOnComics ? WithMarginShortcut(comics) : comics);
}

// The slideshow and the pointer hider are held off while the dialog is open; the hider stays off
// until the next page or mouse move.
void frmMain::RunSettingsDialog(const std::function<void(tk::Form&)>& show) {
  mainwindow::CommandFrame frame(*this, {});
  frame.ShowWindow(show);
}

void frmMain::mnuConfNorm_Click() {
  RunSettingsDialog([this](tk::Form& owner) { tk::FormOf<frmFilter>().ShowOver(owner, mnuNormColor); });
}

// The dialog steps through pages by way of the menu handlers: true runs MenuSiguiente_Click, false
// runs MenuAnterior_Click.
void frmMain::mnuTrans_Click() {
  RunSettingsDialog([this](tk::Form& owner) {
    tk::FormOf<frmTransition>().ShowOver(owner, [this](bool forward) {
      if (forward)
        MenuSiguiente_Click();
      else
        MenuAnterior_Click();
    });
  });
}

// The dialog gets the menu item and a callback that brings the rest in line with its tick. The
// callback drops the result of ApplyAsciiViewState, so a missing library is seen there only by the
// tick having been cleared.
void frmMain::menuToASCIIConfig_Click() {
  RunSettingsDialog([this](tk::Form& owner) {
    tk::FormOf<frmToASCIIConfig>().ShowOver(owner, {.item = &menuToASCII, .apply = [this] { ApplyAsciiViewState(); }});
  });
}

void frmMain::menuToASCII_Click() {
  menuToASCII.SetChecked(!menuToASCII.Checked());
  // The tick is flipped first because ApplyAsciiViewState works from it. On false the tick is off
  // again and the page on screen has not changed, so there is nothing to reload.
  if (!ApplyAsciiViewState()) return;
  if (SomethingOpen()) {
    viewer::ShowPageOptions options;
    // With no picture in the first place the old size stays at its default. Otherwise it is read
    // before the reload and rounded to whole units, so 800.6 is passed as 801.
    if (const tk::PictureBox* shown = viewer::ShownPictures[0]) {
      options.a_lOldWidth = static_cast<int32_t>(std::lround(shown->Width()));
      options.a_lOldHeight = static_cast<int32_t>(std::lround(shown->Height()));
    }
    // The zoom is kept only when none of the four fit modes is ticked.
    options.a_bKeepZoom =
        !MenuVerAlto.Checked() && !MenuVerAncho.Checked() && !menuVerAmbos.Checked() && !MenuVerSalto.Checked();
    viewer::ShowPageAgain(options);
  }
}

// Brings the copy items and the unload timer in line with the tick. The library is tested only
// when the view is ticked, so switching off works without it. The result is false only when that
// test fails, and the timer is then left as it was.
bool frmMain::ApplyAsciiViewState() {
  tk::TimerControl& unload = tk::FormOf<frmResources>().tmrUnloadASCII;
  if (menuToASCII.Checked() && !modConvertToASCII::TestASCIILibrary()) {
    modMainStart::ShowGuardedBox(kAsciiLibraryMissing, tk::vbExclamation);
    menuToASCII.SetChecked(false);
    mnuCopiarPortapapelesASCII.SetVisible(false);
    mnuPopUpCopiarPortapapelesASCII.SetVisible(false);
    return false;
  }
  const bool on = menuToASCII.Checked();
  mnuCopiarPortapapelesASCII.SetVisible(on);
  mnuPopUpCopiarPortapapelesASCII.SetVisible(on);
  if (on) {
    // Stopped while the view is on, so that the library is not freed while pages are being
    // converted.
    unload.SetEnabled(false);
  } else {
    unload.SetInterval(kLibraryUnloadArmedMs);
    unload.SetEnabled(true);
  }
  return true;
}

void frmMain::mnuCopiarPortapapelesASCII_Click() {
  if (!SomethingOpen() || !menuToASCII.Checked()) return;
  // -1 stands for no second page. With double page off it is passed whatever CurrentPage[1] holds.
  const int16_t second = menuDoublePage.Checked() ? modMainStart::CurrentPage[1] : int16_t{-1};
  viewer::CopyAsciiToClipboard(modMainStart::CurrentPage[0], second, viewer::PageCacheSlots);
}
