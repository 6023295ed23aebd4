/*
 * Shows a set of menu items as check boxes and turns each click on a box into a click on its item.
 * One table, kBoxes, ties box, text and item together and drives the layout, the events, the
 * captions and the refresh. ShowOver stores the items, Form_Load copies their state into the
 * boxes, and RunCommand runs an item and, where the table asks for it, copies the state again. The
 * state stays in the menu items, so closing has nothing to save.
 */
#include "dialogs/frmDoublePageConfig.h"

#include "core/CoreHooks.h"
#include "core/Steps.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

constexpr int kDoublePageConfigClientWidth = 300, kDoublePageConfigClientHeight = 322;

// Each box, the item of the main window it mirrors and runs, and whether its command changes
// other items too, so the panel reads them all again.
struct BoxRow {
  // Box and item are pointers to members, so the table holds no window's address; each use joins
  // them to `this` or to items_.
  tk::CheckBox frmDoublePageConfig::*box;
  const char* textKey;
  tk::Menu* frmDoublePageConfig::Items::*item;
  bool reread;
};
// The order here is the order on the panel from top to bottom. The Click handlers keep references
// to these rows, so the table must outlive every panel, as a static one does.
const BoxRow kBoxes[] = {
    {&frmDoublePageConfig::chkActivate, "FRM1_MENU_DOUBLEPAGE2", &frmDoublePageConfig::Items::doublePage, true},
    {&frmDoublePageConfig::chkSeparation, "FRM1_MENU_DOUBLEPAGSEP", &frmDoublePageConfig::Items::gap, true},
    {&frmDoublePageConfig::chkShadow, "FRMDOUBLEPAGE_SHADOW", &frmDoublePageConfig::Items::shadow, true},
    {&frmDoublePageConfig::chkSameSize, "FRMMAIN_DOUBLEPAGE_SAMESIZE", &frmDoublePageConfig::Items::sameSize, true},
    {&frmDoublePageConfig::ChkVertical, "FRM1_MENU_DOUBLEPAGEORIENTV", &frmDoublePageConfig::Items::stacked, false},
    {&frmDoublePageConfig::chkShowLast, "FRM1_MENU_DOUBLEPAGESHOWLAST", &frmDoublePageConfig::Items::showLast, false},
    {&frmDoublePageConfig::chkMangaMode, "FRM1_MENU_MANGADOUBLEPAGE", &frmDoublePageConfig::Items::rightToLeft, true},
    {&frmDoublePageConfig::chkDoubleOrig, "FRM1_MENU_DOUBLEPAGENATIVES", &frmDoublePageConfig::Items::nativeSpreads,
     true},
};

}  // namespace

frmDoublePageConfig::frmDoublePageConfig() : Form("frmDoublePageConfig") {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmDoublePageConfig::PlaceControls() {
  SetWidth(kDoublePageConfigClientWidth * ui::kDesignPixel + FrameWidth());
  SetHeight(kDoublePageConfigClientHeight * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(chkActivate, 12, 10, 276, 20);
  ui::PlaceInPixels(Frame1, 10, 36, 280, 244);
  ui::PlaceInPixels(Command1, 12, 20, 150, 26);
  // chkActivate stands above the frame and is skipped; the other seven follow at steps of 26, from
  // 56 to 56 + 6 * 26 = 212. The last ends at 232, inside the frame's height of 244. A further row
  // needs a taller frame and window.
  int top = 56;
  for (const BoxRow& row : kBoxes) {
    if (row.box == &frmDoublePageConfig::chkActivate) continue;
    ui::PlaceInPixels(this->*row.box, 12, top, 260, 20);
    top += 26;
  }
  ui::PlaceInPixels(cmdAceptar, 108, 288, 84, 26);
}

void frmDoublePageConfig::WireEvents() {
  Load = [this] { Form_Load(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  for (const BoxRow& row : kBoxes) {
    (this->*row.box).Click = [this, &row] {
      // Setting a box from its item can raise Click too; without this test a mere refresh would
      // run the commands.
      if (!m_bRefreshing) RunCommand(row.item, row.reread);
    };
  }
  Command1.Click = [this] { RunCommand(&Items::changePairs, false); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
}

void frmDoublePageConfig::ShowOver(tk::Form& owner, const Items& items) {
  // Stored before Show, because Form_Load reads the items to fill the boxes.
  items_ = items;
  Show(tk::vbModal, &owner);
}

void frmDoublePageConfig::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRMDOUBLEPAGE_CONFIG"));
  Frame1.SetCaption("");
  Command1.SetCaption(AppLanguage.GetString("FRM1_MENU_DOUBLEPAGEPAIRS"));
  for (const BoxRow& row : kBoxes) (this->*row.box).SetCaption(AppLanguage.GetString(row.textKey));
  cmdAceptar.SetCaption(AppLanguage.GetString("CLOSE"));
  core::RunSkipping([this] { tk::FormOf<frmResources>().SetCommonFontsOf(*this); });
}

void frmDoublePageConfig::Form_Load() {
  m_bRefreshing = false;
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  RefreshDoublePageBoxes();
}

void frmDoublePageConfig::RefreshDoublePageBoxes() {
  // changePairs stands for the whole set: when it is null nothing is mirrored. When it is set, the
  // other eight must be set too, since the loop dereferences them without a test.
  if (items_.changePairs == nullptr) return;
  m_bRefreshing = true;
  for (const BoxRow& row : kBoxes) {
    const tk::Menu& item = *(items_.*row.item);
    tk::CheckBox& box = this->*row.box;
    box.SetValue(item.Checked() ? tk::vbChecked : tk::vbUnchecked);
    box.SetEnabled(item.Enabled());
  }
  Command1.SetEnabled(items_.changePairs->Enabled());
  m_bRefreshing = false;
}

// The command may show the page again and let pending events through; no click reaches the
// panel meanwhile.
void frmDoublePageConfig::RunCommand(tk::Menu* Items::*command, bool reread) {
  tk::Menu* item = items_.*command;
  if (item == nullptr) return;
  SetEnabled(false);
  item->Click();
  // Read again before the panel is enabled, so the user can't click a box that still shows the old
  // state. Without `reread` the box just keeps the tick that the click gave it.
  if (reread) RefreshDoublePageBoxes();
  SetEnabled(true);
}

// Every change took effect when it was clicked: each key only closes.
void frmDoublePageConfig::Form_KeyDown(int& KeyCode, int Shift) {
  // A key can still arrive once an earlier one has begun to close the panel; outside the Loaded
  // state it is dropped, so Unload isn't asked for twice.
  if (LoadState() != State::Loaded) return;
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

void frmDoublePageConfig::Form_KeyPress(int& KeyAscii) {
  if (LoadState() != State::Loaded) return;
  if (KeyAscii == tk::vk::kEnter || KeyAscii == tk::vk::kEscape) cmdAceptar_Click();
}

void frmDoublePageConfig::cmdAceptar_Click() {
  tk::Unload(*this);
}
