// The keyboard shortcut dialog: its controls, layout, texts and loading.
#include "dialogs/frmShortKeysCustom.h"

#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "language/LanguageTables.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"
#include "ui/modViewerWaits.h"
#include "viewer/PageWindow.h"

namespace {

// Builds the shortcut dialog and loads it with one entry in each row list. The constructor sets
// styles, places the controls and wires the events; Form_Load then sets the texts, fills the
// hidden master lists Combo3 and Combo4, and only after that copies each row's stored choice out
// of them. m_bFillingLists stays raised during loading, so that selections made by code do not set
// off the filling of whole lists. Timer1 starts the background filling later, and the first
// activation puts the focus on OK.
constexpr int kBackgroundStartMs = 300;
// A window at least this share of the screen's height loses its title bar.
constexpr double kTallShare = 0.9;

void Place(tk::Control& control, const dialogs::TwipsBox& box) {
  control.Move(box.left, box.top, box.width, box.height);
}

// A stored "3" gives a list whose only entry is the master's entry 3, at index 0, with "3" as its
// tag. Until the list is filled, the tag and not ListIndex tells the stored choice. Text that is
// no 16-bit number shows the master's entry 0.
void LoadStoredChoice(tk::ComboBox& list, const tk::ComboBox& master, int slot) {
  const std::string& stored = modMainStart::AppConfig.Slot(slot);
  list.Clear();
  list.SetTag(stored);
  list.AddItem(master.List(modMainStart::Integer16Of(stored).value_or(0)));
  list.SetListIndex(0);
}

void ShowRow(frmShortKeysCustom& dialog, int row, bool shown) {
  dialog.Label1[row].SetVisible(shown);
  dialog.Combo1[row].SetVisible(shown);
  dialog.Label2[row].SetVisible(shown);
  dialog.Combo2[row].SetVisible(shown);
}

}  // namespace

frmShortKeysCustom::frmShortKeysCustom() : Form("frmShortKeysCustom") {
  ui::SetFixedDialogStyle(*this, tk::vbFixedDialog);
  for (int row = 0; row < dialogs::kShortcutRows; ++row) {
    Combo1[row].SetStyle(tk::vbComboDropdownList);
    Combo2[row].SetStyle(tk::vbComboDropdownList);
    Label2[row].SetCaption("+");
    // The font is changed in a copy, so it takes effect only when SetFont hands it back.
    tk::FontSpec bold = Label2[row].Font();
    bold.Bold = true;
    Label2[row].SetFont(bold);
  }
  for (tk::ComboBox* master : {&Combo3, &Combo4}) {
    master->SetStyle(tk::vbComboDropdownList);
    master->SetVisible(false);
    master->SetTabStop(false);
  }
  Timer1.SetInterval(kBackgroundStartMs);
  PlaceControls();
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

// The focus goes OK, Cancel, then down column 1 and down column 2, the modifier before the key;
// the two hidden rows never take it.
void frmShortKeysCustom::PlaceControls() {
  // The constants measure the client area, so the frame is added to get the outer size.
  SetWidth(dialogs::kShortcutClientWidth + FrameWidth());
  SetHeight(dialogs::kShortcutClientHeight + FrameHeight());
  Place(cmdAceptar, dialogs::kShortcutOkBox);
  Place(cmdCancelar, dialogs::kShortcutCancelBox);
  int tabIndex = 0;
  cmdAceptar.SetTabIndex(tabIndex++);
  cmdCancelar.SetTabIndex(tabIndex++);
  for (int column = 0; column < 2; ++column) {
    for (int row : dialogs::ShortcutColumnRows(column)) {
      Combo1[row].SetTabIndex(tabIndex++);
      Combo2[row].SetTabIndex(tabIndex++);
    }
  }
  for (int row = 0; row < dialogs::kShortcutRows; ++row) {
    const std::optional<dialogs::ShortcutRowBoxes> boxes = dialogs::ShortcutRowLayout(row);
    ShowRow(*this, row, boxes.has_value());
    // A row without boxes is hidden. It loses its tab stops and takes the indexes left after the
    // visible columns, which keeps the numbering free of gaps and repeats.
    if (!boxes) {
      Combo1[row].SetTabStop(false);
      Combo2[row].SetTabStop(false);
      Combo1[row].SetTabIndex(tabIndex++);
      Combo2[row].SetTabIndex(tabIndex++);
      continue;
    }
    Place(Combo1[row], boxes->modifier);
    Place(Label2[row], boxes->plus);
    Place(Combo2[row], boxes->key);
    Place(Label1[row], boxes->caption);
  }
}

void frmShortKeysCustom::Uploadlanguage() {
  for (int row = 0; row < dialogs::kShortcutRows; ++row) {
    if (row != modShortcutKeys::kHiddenRow) Label1[row].SetCaption(dialogs::ShortcutRowCaption(row));
  }
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  SetCaption(AppLanguage.GetString("FRM7_TITLE"));
  // Must come after the caption and the topmost state are set above, since it overrides both. On a
  // screen 10000 twips high, a window of 9000 or more loses its title bar.
  if (Height() >= kTallShare * ui::ScreenHeightTwips()) {
    // The title bar would push OK off the screen.
    SetCaption("");
    SetBorderStyle(tk::vbBSNone);
    SetTopmost(true);
  }
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmShortKeysCustom::Form_Load() {
  // Choosing an entry can raise a list's Click, which fills any list holding exactly one entry.
  // Without the flag, loading the stored choices could fill the row lists at once.
  m_bFillingLists = true;
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  Uploadlanguage();
  // The language decides which key names go into the master list; the modifier list does not
  // depend on it.
  const bool spanish = AppLanguage.GetLanguageSelected() == language::kSpanish;
  Combo3.BeginUpdate();
  for (const std::string& text : dialogs::ModifierListTexts()) Combo3.AddItem(text);
  Combo3.EndUpdate();
  Combo4.BeginUpdate();
  for (const std::string& text : dialogs::KeyListTexts(spanish)) Combo4.AddItem(text);
  Combo4.EndUpdate();
  LoadStoredChoices();
  modToFlat::ToFlat(Controls(), 1, hWnd());
  m_bFillingLists = false;
  PutBackPointers();
}

// The display would give the first focus to the first list made, not to OK.
void frmShortKeysCustom::Form_Activate() {
  // Activation can come again whenever the user returns to the window; the focus is placed only
  // once, so a later return does not pull it away from the list in use.
  if (focusPlaced_) return;
  focusPlaced_ = true;
  cmdAceptar.SetFocus();
}

// Each row list holds only its stored choice, and remembers the stored index in its tag.
void frmShortKeysCustom::LoadStoredChoices() {
  // The hidden rows are loaded as well, because RowLists hands every row to the checks and to the
  // storing.
  for (int row = 0; row < dialogs::kShortcutRows; ++row) {
    LoadStoredChoice(Combo1[row], Combo3, modShortcutKeys::ModifierSlot(row));
    LoadStoredChoice(Combo2[row], Combo4, modShortcutKeys::KeySlot(row));
  }
}

// The opening command showed the hourglass until the dialog was ready.
void frmShortKeysCustom::PutBackPointers() {
  core::OpenerHooks& main = core::CurrentOpenerHooks();
  // Only an hourglass is replaced, so a pointer set for another reason stays.
  if (main.MainPointer() == tk::vbHourglass) main.SetMainPointer(tk::vbDefault);
  viewer::PageWindow* window = viewer::AttachedPageWindow();
  // Without an attached page window there is no page pointer to put back.
  if (window == nullptr) return;
  tk::PictureBox& page = window->PagePicture();
  if (page.MousePointer() == tk::vbHourglass) page.SetMousePointer(tk::vbArrow);
  tk::FormOf<frmResources>().SyncroPointers(page, window->Viewport());
}
