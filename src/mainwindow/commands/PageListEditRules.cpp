/*
 * Works out list edits on plain row numbers, without touching the list itself. ChooseListTarget
 * turns a request into a target, and the other functions take that target to permit a removal,
 * pick the next page or find a move's destination. FindRowsAgain brings remembered rows up to date
 * when the list has changed since the request.
 */
#include "mainwindow/commands/PageListEditRules.h"

#include <algorithm>

namespace mainwindow {

ListTarget ChooseListTarget(bool onlyCurrentRow, bool customPage, int customizedPage, int currentRow,
                            const std::vector<int>& markedRows, int count) {
  const auto single = [count](int row) { return row >= 0 && row < count ? ListTarget{row, false} : ListTarget{}; };
  if (customPage) return single(customizedPage - 1);
  if (onlyCurrentRow) return single(currentRow);
  if (markedRows.size() == 1) return single(markedRows.front());
  // Rows 3 and 4 pass; 3 and 5 do not, nor do 4 and 3, as the marks must come from the top.
  const bool adjacentPair = markedRows.size() == 2 && markedRows[1] == markedRows[0] + 1;
  if (!adjacentPair || markedRows[0] < 0 || markedRows[1] >= count) return {};
  return {markedRows[0], true};
}

std::optional<ListRows> FindRowsAgain(const ListRows& asked, const std::vector<std::string>& pages) {
  ListRows found = asked;
  std::vector<int*> rows;
  // Same order as asked.pages, which has no entry for a missing current row; the shared index
  // below depends on it.
  if (found.current != -1) rows.push_back(&found.current);
  for (int& row : found.marked) rows.push_back(&row);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& page = asked.pages.at(i);
    int& row = *rows[i];
    // A row that still names its page stays put; searching first would pull a repeated name to its
    // earliest row.
    if (row >= 0 && static_cast<size_t>(row) < pages.size() && pages[row] == page) continue;
    const auto at = std::find(pages.begin(), pages.end(), page);
    if (at == pages.end()) return std::nullopt;
    row = static_cast<int>(at - pages.begin());
  }
  return found;
}

bool CanRemove(ListTarget target, int count) {
  return target.index != -1 && count > (target.pair ? 2 : 1);
}

int PageAfterRemoval(ListTarget target, bool customPage, int shown, int count) {
  if (customPage) {
    const int removed = target.index + 1;
    // Removing page 3 while 5 shows gives 4; removing 5 itself keeps 5, or the new last page.
    return std::clamp(removed < shown ? shown - 1 : shown, 1, std::max(count, 1));
  }
  return target.index < count ? target.index + 1 : count;
}

int MoveTargetRow(ListTarget target, int count, bool later) {
  const int a = target.index;
  if (a == -1) return -1;
  const int last = target.pair ? a + 1 : a;  // the target's last row
  if (!later) {
    if (a <= 0) return -1;
    // A pair on rows 4 and 5 goes to 2; one on rows 1 and 2 has a single row above and goes to 0.
    return target.pair && a > 1 ? a - 2 : a - 1;
  }
  if (last >= count - 1) return -1;
  // Of 10 rows, a pair at 4 goes to 6, but one at 7 has only row 9 beyond it and goes to 8.
  return target.pair && last + 1 < count - 1 ? a + 2 : a + 1;
}

}  // namespace mainwindow
