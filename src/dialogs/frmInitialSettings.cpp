/*
 * Offers the language and the file associations, and carries them out through the commands passed
 * to ShowOver. Form_Load fills the language list and selects the stored entry, which runs
 * Combo1_Click and with it chooseLanguage. The two boxes do nothing until OK, when
 * cmdAceptar_Click clicks the matching menu items and unloads the form. The commands must be
 * stored before the form is shown, because the load already uses them.
 */
#include "dialogs/frmInitialSettings.h"

#include <iterator>
#include <string>
#include <utility>

#include "core/AssociationStore.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/Steps.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "language/LanguageMenu.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

constexpr int kInitialSettingsClientWidth = 400, kInitialSettingsClientHeight = 150;

// In the language menu's order, so an entry's index is its menu item's.
constexpr const char* kLanguageNames[] = {"Cestina",  "Deutsch",    "English",   "Español", "Français",
                                          "Italiano", "Nederlands", "Português", "Srpski"};
// Only the number of entries is checked at compile time; a change of order in either list has to
// be made in both.
static_assert(std::size(kLanguageNames) == std::size(language::kLanguageMenu));

constexpr const char* kImageKinds[] = {"jpg", "jpeg", "jpe"};

// Any of the JPEG kinds opened by this program counts as the images already being ours.
bool ImagesAssociated() {
  // The first kind whose version lies below kUnclaimedAssociation settles the answer, so one
  // associated kind out of three is enough.
  core::AssociationStore& store = core::CurrentAssociationStore();
  for (const char* kind : kImageKinds)
    if (store.GetAssociationVersion(kind, false) < core::kUnclaimedAssociation) return true;
  return false;
}

}  // namespace

// The id is matched with the menu entries' index field and the position of the match is returned.
// "7" gives the position of the entry whose index is 7, which need not be 7. An empty text, "12"
// or "9" gives 2, the place of English in kLanguageNames.
int LanguageEntryOf(const std::string& languageId) {
  const int english = 2;
  if (languageId.size() != 1 || languageId[0] < '0' || languageId[0] > '8') return english;
  for (int i = 0; i < static_cast<int>(std::size(language::kLanguageMenu)); ++i)
    if (language::kLanguageMenu[i].index == languageId[0] - '0') return i;
  return english;
}

frmInitialSettings::frmInitialSettings() : Form("frmInitialSettings") {
  ui::SetFixedDialogStyle(*this, tk::vbFixedDialog);
  Combo1.SetStyle(tk::vbComboDropdownList);
  PlaceControls();
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmInitialSettings::PlaceControls() {
  // The constants measure the client area in design pixels, so the window's frame is added on top.
  SetWidth(kInitialSettingsClientWidth * ui::kDesignPixel + FrameWidth());
  SetHeight(kInitialSettingsClientHeight * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(Label1, 12, 16, 120, 16);
  ui::PlaceInPixels(Combo1, 140, 12, 160, 22);
  ui::PlaceInPixels(Check1, 12, 48, 376, 20);
  ui::PlaceInPixels(Check2, 12, 74, 376, 20);
  ui::PlaceInPixels(cmdAceptar, 158, 112, 84, 26);
}

void frmInitialSettings::WireEvents() {
  Load = [this] { Form_Load(); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  Combo1.Click = [this] { Combo1_Click(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
}

void frmInitialSettings::ShowOver(tk::Form& owner, Commands commands) {
  // Stored before Show, since selecting the language during the load already calls chooseLanguage.
  commands_ = std::move(commands);
  Show(tk::vbModal, &owner);
}

void frmInitialSettings::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM1_MENU_MENUCONFIG"));
  Label1.SetCaption(AppLanguage.GetString("FRM1_MENU_LANGUAGE"));
  Check1.SetCaption(AppLanguage.GetString("FRM1_MENU_ASSOCIATECBRCBZ"));
  Check2.SetCaption(AppLanguage.GetString("FRM1_MENU_ASSOCIATEIMAGES"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  core::RunSkipping([this] { tk::FormOf<frmResources>().SetCommonFontsOf(*this); });
}

void frmInitialSettings::Form_Load() {
  using core::RunSkipping;
  RunSkipping([this] {
    // The names go in before the selection below, which needs an entry to point at.
    for (const char* name : kLanguageNames) Combo1.AddItem(name);
  });
  // Selecting runs the Click: a stored id of another language than the one in use switches to it.
  RunSkipping([this] { Combo1.SetListIndex(LanguageEntryOf(modMainStart::AppConfig.Slot(cfg::kLanguageSlot))); });
  RunSkipping([this] { modToFlat::ToFlat(Controls(), 1, hWnd()); });
  RunSkipping([this] { Uploadlanguage(); });
  // This box starts ticked whatever is associated now, while the one for images starts from the
  // present state.
  RunSkipping([this] { Check1.SetValue(tk::vbChecked); });
  RunSkipping([this] { Check2.SetValue(ImagesAssociated() ? tk::vbChecked : tk::vbUnchecked); });
  RunSkipping([this] { SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked()); });
}

// Esc means nothing here: the dialog closes only through OK.
void frmInitialSettings::Form_KeyPress(int& KeyAscii) {
  // Keeps Enter from running OK while the form is in any state other than loaded.
  if (LoadState() != State::Loaded) return;
  if (KeyAscii == tk::vk::kEnter) cmdAceptar_Click();
}

void frmInitialSettings::Combo1_Click() {
  const int entry = Combo1.ListIndex();
  // The language is switched first, so that the captions set afterwards are read in the new one.
  // Without ShowOver the command is empty and only the captions are refreshed.
  core::RunSkipping([this, entry] {
    if (commands_.chooseLanguage) commands_.chooseLanguage(entry);
  });
  core::RunSkipping([this] { Uploadlanguage(); });
}

void frmInitialSettings::cmdAceptar_Click() {
  using core::RunSkipping;
  // A cleared box only means that its command is not run; it takes no existing association back.
  RunSkipping([this] {
    if (Check1.Value() == tk::vbChecked && commands_.associateComics != nullptr) commands_.associateComics->Click();
  });
  RunSkipping([this] {
    if (Check2.Value() == tk::vbChecked && commands_.associateImages != nullptr) commands_.associateImages->Click();
  });
  RunSkipping([this] { tk::Unload(*this); });
}
