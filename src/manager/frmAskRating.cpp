/*
 * Asks for a rating of the open archive and stores the answer through modSearchCache. Form_Load
 * fills the list, looks the stored rating up by the archive's quick id and preselects an entry.
 * The list index doubles as the rating value throughout, so the order of the items must match the
 * rating scale. InitialRating carries the looked-up rating to cmdCancelar_Click, which decides by
 * it whether something is written. Keys are routed to the two buttons, so keyboard and mouse take
 * the same path.
 */
#include "manager/frmAskRating.h"

#include <optional>
#include <string>

#include "containers/modManageCompressFiles.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

namespace cache = modSearchCache;

// The file name in the question is cut to this many characters.
constexpr int16_t kNameLength = 54;
constexpr double kAskRatingClientWidth = 6165, kAskRatingClientHeight = 2025;

// The path is read from the file list's Tag at each call and not kept, so the caption, the lookup
// and the store use whatever archive the list names at that moment.
std::string OpenArchive() {
  return modMainStart::FileList().Tag();
}

}  // namespace

frmAskRating::frmAskRating() : Form("frmAskRating") {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  lblPuntuacion.SetAlignment(tk::vbCenter);
  lblPuntuacioninfo.SetAlignment(tk::vbCenter);
  cmbRating.SetStyle(tk::vbComboDropdownList);

  Load = [this] { Form_Load(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  chkAskRating.Click = [this] { chkAskRating_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmAskRating::PlaceControls() {
  SetWidth(kAskRatingClientWidth + FrameWidth());
  SetHeight(kAskRatingClientHeight + FrameHeight());
  lblPuntuacion.Move(75, 105, 6015, 240);
  lblPuntuacioninfo.Move(75, 420, 6015, 255);
  cmbRating.Move(1905, 780, 2355, 315);
  cmdAceptar.Move(1732, 1200, 1140, 340);
  cmdCancelar.Move(3292, 1200, 1140, 340);
  chkAskRating.Move(75, 1620, 6015, 375);
}

void frmAskRating::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM1_MENU_ASKRATING_TITLE"));
  // Shortened before the access keys are escaped, so that the escaping neither counts towards the
  // length limit nor gets cut in half.
  const std::string name = modMainStart::ShortenText(modManageFiles::GetFileName(OpenArchive()), kNameLength);
  lblPuntuacion.SetCaption(AppLanguage.GetString("FRM1_MENU_ASKRATING_INFO1") + " " + tk::EscapeAccessKeys(name));
  lblPuntuacioninfo.SetCaption(AppLanguage.GetString("FRM1_MENU_ASKRATING_INFO2"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  chkAskRating.SetCaption(AppLanguage.GetString("FRMSEARCH_ASKRATING"));
  // A change of language keeps the chosen rating.
  const int chosen = cmbRating.ListIndex();
  cmbRating.Clear();
  // Items are added in rating order, which makes index and rating equal. The language keys count
  // from 1: rating 0 uses FRMSEARCH_RATING1.
  for (int16_t r = cache::kRatingNotSeen; r <= cache::kRatingBest; ++r) {
    cmbRating.AddItem(AppLanguage.GetString("FRMSEARCH_RATING" + std::to_string(r + 1)) + " ( " +
                      cache::GetRatingText(r, true) + " )");
  }
  if (chosen >= 0) cmbRating.SetListIndex(chosen);
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmAskRating::Form_Load() {
  loading_ = true;
  modToFlat::ToFlat(Controls(), 1, hWnd());
  // Has to come before the selection below, because it fills the list.
  Uploadlanguage();
  cache::LoadRatings();
  const std::optional<double> id = modManageCompressFiles::GetFileQuickId(OpenArchive());
  // Without a quick id the comic counts as not seen. The value is kept unscaled here; the scaled
  // one serves the list alone.
  InitialRating = id ? cache::GetRating(*id) : cache::kRatingNotSeen;
  const int16_t shown = cache::ScaleRating(InitialRating);
  // A scaled rating of 4 is preselected as 4, while 0 or 1 is raised to finished, which is 2.
  cmbRating.SetListIndex(shown >= cache::kRatingFinished ? shown : cache::kRatingFinished);
  const bool ask = cfg::Flag(cfg::kAskRatingSlot);
  chkAskRating.SetValue(ask ? tk::vbChecked : tk::vbUnchecked);
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  cmbRating.SetFocus();
  loading_ = false;
}

void frmAskRating::Form_KeyDown(int& KeyCode, int Shift) {
  // Enter together with Shift or Alt is not taken as OK.
  const bool enter = KeyCode == tk::vk::kEnter && (Shift == 0 || Shift == tk::vbCtrlMask);
  if (enter) {
    // Zeroed before the button is pressed, so that the key is not processed further by the control
    // that has the focus.
    KeyCode = 0;
    cmdAceptar.SetValue(true);
  } else if (KeyCode == tk::vk::kEscape) {
    KeyCode = 0;
    cmdCancelar.SetValue(true);
  }
}

void frmAskRating::Form_KeyPress(int& KeyAscii) {
  // Enter and Esc were handled as keys; their characters go nowhere.
  if (KeyAscii == tk::vk::kEnter || KeyAscii == tk::vk::kEscape) KeyAscii = 0;
}

void frmAskRating::cmdAceptar_Click() {
  const int chosen = cmbRating.ListIndex();
  // No selection gives index -1, which is no rating, so nothing is stored.
  if (chosen >= 0) cache::SetRating(static_cast<int16_t>(chosen), OpenArchive(), true);
  tk::Unload(*this);
}

void frmAskRating::cmdCancelar_Click() {
  // A comic at 0 or 1 is raised to 2; one already rated, say 4, is left untouched.
  if (InitialRating < cache::kRatingFinished) cache::SetRating(cache::kRatingFinished, OpenArchive(), true);
  tk::Unload(*this);
}

void frmAskRating::chkAskRating_Click() {
  if (loading_) return;
  // Takes effect at the click, so Cancel does not take it back.
  cfg::SetFlag(cfg::kAskRatingSlot, chkAskRating.Value() == tk::vbChecked);
}
