// The comic manager's result list: its rebuild and sorted insertion, the order and filter boxes,
// and the keys and the mouse on the list.
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"

namespace {

namespace cache = modSearchCache;

// The index must not be negative: the cast would turn -1 into a huge position. Callers therefore
// test SelectedResult or the item data first.
const cache::SearchResultEntry& Result(int32_t index) {
  return cache::SearchResults[static_cast<size_t>(index)];
}

}  // namespace

bool frmSearchCb::FullPathShown() const {
  return chkFullPath.Value() == tk::vbChecked;
}

// The order and the path choice are read once and captured by value, so one rebuild or insertion
// compares every text by the same rule. The function also holds this form, so it must not outlive
// it.
manager::SortedResults::TextOf frmSearchCb::SortedTextOf() const {
  const int order = cmbOrdenar.ListIndex();
  const bool fullPath = FullPathShown();
  return [this, order, fullPath](int32_t index) {
    return manager::SortedItemText(order, Result(index), fullPath, rating_order_keys, started_first_keys);
  };
}

void frmSearchCb::WriteListfiles() {
  listVisible.Clear();
  // PreviewGivenUp compares the line with this field, so a pass under way stops here. The reset
  // also lets listVisible_Click take up a line of the same number, which may now hold another
  // comic.
  last_selected_index = -1;
  ListNoVisibleForSorting.Clear();
  if (cache::HasSearchResults()) {
    ListNoVisibleForSorting.Rebuild(static_cast<int32_t>(cache::SearchResults.size()), SortedTextOf());
    const bool fullPath = FullPathShown();
    listVisible.BeginUpdate();
    for (int position = 0; position < ListNoVisibleForSorting.Count(); ++position) {
      const int32_t index = ListNoVisibleForSorting.IndexAt(position);
      listVisible.AddItem(manager::DisplayLine(Result(index), fullPath, rating_line_texts));
      listVisible.SetItemData(position, index);
    }
    listVisible.EndUpdate();
  }
  SetListHorizontalExtent(listVisible);
}

void frmSearchCb::AddResultToList(int32_t index) {
  AddResultsToList({index});
}

// The results must already be in the store. The sorted list decides the places, and the visible
// list receives the same ones in a single call, so position N means the same comic in both.
void frmSearchCb::AddResultsToList(const std::vector<int32_t>& indexes) {
  if (!cache::HasSearchResults() || indexes.empty()) return;
  const auto placed = ListNoVisibleForSorting.Insert(indexes, SortedTextOf());
  const bool fullPath = FullPathShown();
  std::vector<tk::ListItem> lines;
  std::vector<int> positions;
  lines.reserve(placed.size());
  positions.reserve(placed.size());
  for (const auto& [position, index] : placed) {
    lines.push_back({manager::DisplayLine(Result(index), fullPath, rating_line_texts), index});
    positions.push_back(position);
  }
  listVisible.InsertItems(std::move(lines), positions);
}

void frmSearchCb::cmbOrdenar_Click() {
  if (updating_combos) return;
  modMainStart::AppConfig.ChangeSetting(cfg::kManagerSortSlot, std::to_string(cmbOrdenar.ListIndex()));
  const int32_t selected = SelectedResult();
  WriteListfiles();
  SelectResult(selected);
}

void frmSearchCb::chkFiltro_Click() {
  if (updating_filter_check || loading_) return;
  if (chkFiltro.Value() != tk::vbChecked) {
    txtfiltro.SetBackColor(tk::vbButtonFace);
    return;
  }
  txtfiltro.SetBackColor(tk::vbWindowBackground);
  txtfiltro.SetFocus();
  txtfiltro.SetSelStart(0);
  // The length is counted in characters, not in the string's bytes. With all the text selected,
  // typing replaces the old filter.
  txtfiltro.SetSelLength(tk::CharCount(txtfiltro.Text()));
}

// The key reaches the list too: nothing is consumed.
void frmSearchCb::listVisible_KeyDown(int& KeyCode, int /*Shift*/) {
  const manager::ListKey key = manager::ListKeyAction(KeyCode);
  const bool selected = SelectedResult() >= 0;
  switch (key.kind) {
    case manager::ListKey::Rating:
      if (!selected) return;
      SetSelectedRating(key.rating);
      ShowRatingOfSelection();
      return;
    case manager::ListKey::Delete:
      if (selected) mnuDelete_Click();
      return;
    case manager::ListKey::Rename:
      if (selected) mnuRename_Click();
      return;
    case manager::ListKey::Accept:
      cmdAceptar_Click();
      return;
    case manager::ListKey::None:
      return;
  }
}

// Mouse events give twips and the list wants pixels. At 15 twips per pixel, Y = 300 gives 20, and
// Y = 37.5 gives 2.5, which rounds to the even 2.
int frmSearchCb::LineAt(double X, double Y) {
  return listVisible.ItemAt(static_cast<int>(modMainStart::RoundHalfToEven(X / tk::TwipsPerPixelX())),
                            static_cast<int>(modMainStart::RoundHalfToEven(Y / tk::TwipsPerPixelY())));
}

// A right click selects the line under the pointer (which previews it) and shows the pop-up menu
// with that comic's rating ticked.
void frmSearchCb::listVisible_MouseDown(int Button, int /*Shift*/, double X, double Y) {
  if (Button != tk::vbRightButton) return;
  const int line = LineAt(X, Y);
  if (line < 0) return;
  listVisible.SetListIndex(line);
  // Read after the selection, because the preview may let events run that change the list.
  const int32_t index = SelectedResult();
  if (index < 0) return;
  const int16_t rating = cache::ScaleRating(Result(index).Rating);
  // Every entry is set, so the previous comic's tick goes.
  for (int i : mnuChangeRating1.Indexes()) mnuChangeRating1[i].SetChecked(i == rating);
  PopupMenu(mnuChangeRating);
}

// With names only, the pointer's line shows its full path as the tooltip.
void frmSearchCb::listVisible_MouseMove(int /*Button*/, int /*Shift*/, double X, double Y) {
  if (FullPathShown()) return;
  const int line = LineAt(X, Y);
  if (line < 0) return;
  const int32_t index = listVisible.ItemData(line);
  if (index < 0 || static_cast<size_t>(index) >= cache::SearchResults.size()) return;
  // Set only when the path differs, as this runs on each pointer movement.
  if (listVisible.ToolTipText() != Result(index).FullPath) listVisible.SetToolTipText(Result(index).FullPath);
}

// Here the tooltip follows the selected line, not the one under the pointer.
void frmSearchCb::listVisible_MouseUp(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {
  const int32_t index = SelectedResult();
  if (FullPathShown() || index < 0) return;
  listVisible.SetToolTipText(Result(index).FullPath);
}

void frmSearchCb::listVisible_DblClick() {
  cmdAceptar_Click();
}
