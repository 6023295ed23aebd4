/*
 * Turns the items that SourceItems supplies into check boxes and clears the configuration entries
 * of the checked ones. Form_Load asks the derived class for the items and hands the visible ones
 * to AddRow, which stretches the window and stores each slot number in its box's Tag. That Tag is
 * the link between a row and its slot, because hidden items make the two numberings drift apart.
 * Check1_Click governs the OK button, and cmdAceptar_Click reads the Tags back, empties the
 * entries and has them written before it unloads the window.
 */
#include "manager/SlotCleanupDialog.h"

#include <optional>

#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

constexpr double kSlotCleanupDialogClientHeight = 1185;
constexpr double kCleanupFrameTop = 0, kCleanupFrameHeight = 690;
constexpr double kCheckLeft = 120, kCheckTop = 240, kCheckHeight = 255;
constexpr double kButtonTop = 720, kButtonWidth = 1140, kButtonHeight = 340;

}  // namespace

SlotCleanupDialog::SlotCleanupDialog(std::string name, const Design& design) : Form(std::move(name)), design_(design) {
  ui::SetFixedDialogStyle(*this);
  // Enter and Esc stand for no button here.
  SetKeyPreview(false);
  SetWidth(design_.clientWidth + FrameWidth());
  SetHeight(kSlotCleanupDialogClientHeight + FrameHeight());
  Frame1.Move(design_.frameLeft, kCleanupFrameTop, design_.frameWidth, kCleanupFrameHeight);
  Check1[0].Move(kCheckLeft, kCheckTop, design_.checkWidth, kCheckHeight);
  // Stays hidden when no item is visible; AddRow shows it once row 0 has a slot.
  Check1[0].SetVisible(false);
  cmdAceptar.Move(design_.okLeft, kButtonTop, kButtonWidth, kButtonHeight);
  cmdCancelar.Move(design_.cancelLeft, kButtonTop, kButtonWidth, kButtonHeight);
  Frame1.SetTabIndex(0);
  Check1[0].SetTabIndex(1);

  Load = [this] { Form_Load(); };
  // Paths may hold "&".
  Check1.Wire([this](tk::CheckBox& box, int index) {
    box.SetLiteralCaption(true);
    box.Click = [this, index] { Check1_Click(index); };
  });
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void SlotCleanupDialog::Uploadlanguage() {
  SetCaption(AppLanguage.GetString(design_.captionKey));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void SlotCleanupDialog::Form_Load() {
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  const std::vector<MenuItem> items = SourceItems();
  int row = -1;
  for (size_t j = 0; j < items.size(); ++j) {
    // Rows are numbered without gaps while slots keep their menu position: items visible, hidden,
    // visible give row 0 for slot 1 and row 1 for slot 3.
    if (items[j].visible) AddRow(++row, items[j], static_cast<int>(j) + 1);
  }
  modToFlat::ToFlat(Controls(), 1, hWnd());
  cmdAceptar.SetEnabled(false);
  // After the loop row is the last row's index. With the first box at tab index 1 and three rows,
  // row is 2, so OK gets 4 and Cancel 5, behind the boxes at 1 to 3.
  cmdAceptar.SetTabIndex(Check1[0].TabIndex() + row + 1);
  cmdCancelar.SetTabIndex(cmdAceptar.TabIndex() + 1);
}

// Row 0 is the box drawn with the window; each further row is made below the last one.
void SlotCleanupDialog::AddRow(int row, const MenuItem& item, int slot) {
  if (row > 0 && Check1.Load(row)) {
    const tk::CheckBox& first = Check1[0];
    // The drawn height of 255 gives a step of 306, so the tops run 240, 546, 852. Window, frame
    // and buttons move by the same step, which keeps their distances as drawn.
    const double step = first.Height() * 6 / 5;
    Check1[row].Move(first.Left(), Check1[row - 1].Top() + step, first.Width(), first.Height());
    Check1[row].SetTabIndex(first.TabIndex() + row);
    SetHeight(Height() + step);
    Frame1.SetHeight(Frame1.Height() + step);
    cmdAceptar.SetTop(cmdAceptar.Top() + step);
    cmdCancelar.SetTop(cmdAceptar.Top());
  }
  // A row whose box could not be made is left out instead of being indexed.
  if (!Check1.Exists(row)) return;
  tk::CheckBox& box = Check1[row];
  box.SetCaption(item.caption);
  box.SetTag(std::to_string(slot));
  box.SetValue(tk::vbUnchecked);
  box.SetVisible(true);
}

void SlotCleanupDialog::Check1_Click(int /*Index*/) {
  bool anyChecked = false;
  // Looks at all the boxes, since unchecking one must leave OK enabled while another is still
  // checked.
  for (int i : Check1.Indexes()) anyChecked = anyChecked || Check1[i].Value() == tk::vbChecked;
  cmdAceptar.SetEnabled(anyChecked);
}

void SlotCleanupDialog::cmdAceptar_Click() {
  for (int i : Check1.Indexes()) {
    if (Check1[i].Value() != tk::vbChecked) continue;
    const std::optional<int32_t> slot = modMainStart::NumberValue(Check1[i].Tag(), true);
    // A Tag that yields no number, or one above kSlots, must not be turned into a configuration
    // entry.
    if (!slot || *slot > manager::kSlots) continue;
    const int entry = design_.kind == manager::SlotKind::Bookmarks ? manager::BookmarkPathEntry(*slot)
                                                                   : manager::FavoriteEntry(*slot);
    modMainStart::AppConfig.ChangeSetting(entry, "");
  }
  // Runs once after the loop, so that all emptied entries go out in a single write.
  manager::WriteSlotsNow();
  tk::Unload(*this);
}

void SlotCleanupDialog::cmdCancelar_Click() {
  tk::Unload(*this);
}
