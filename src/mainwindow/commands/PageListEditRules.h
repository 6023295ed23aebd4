#pragma once

#include <optional>
#include <string>
#include <vector>

// The page-list commands' choices as plain functions of the list: which rows a removal, deletion
// or move acts on, which page shows after a removal, and where a move takes its rows. Rows count
// from 0, pages from 1; page p is row p - 1.
namespace mainwindow {

// The rows a command acts on: `index` (-1: none) and, for a pair, the row after it.
struct ListTarget {
  int index = -1;
  bool pair = false;
};

// In this order: the page the preview names (`customPage`, `customizedPage` from 1), alone; the
// panel's current row when `onlyCurrentRow`, alone; else the marked rows from the top: one row,
// or a pair when a second row is marked. Only two adjacent marks are a pair (the shown pair); other
// marks are no page or pair on screen and give no target, as does a row outside the `count` rows.
ListTarget ChooseListTarget(bool onlyCurrentRow, bool customPage, int customizedPage, int currentRow,
                            const std::vector<int>& markedRows, int count);

// The rows a list command was asked on: the current row (-1: none) and the marked rows, with the
// page each named then.
struct ListRows {
  int current = -1;
  std::vector<int> marked;
  std::vector<std::string> pages;  // the current row's page (when there is one), then the marked rows'
};
// The rows as `pages` names them now (the list's pages in order): each page where it stands now;
// none once one of them is no longer listed.
std::optional<ListRows> FindRowsAgain(const ListRows& asked, const std::vector<std::string>& pages);

// A removal never empties the list: it needs more than one row, more than two for a pair.
bool CanRemove(ListTarget target, int count);

// The page shown once `target` is gone from a list that now has `count` pages: the page that took
// the removed place, or the new last page. From the preview (`customPage`) the view keeps its
// picture: `shown`, one lower when the removed page stood before it, never past the list's end.
int PageAfterRemoval(ListTarget target, bool customPage, int shown, int count);

// The first row `target` moves to, one place earlier or `later` in a list of `count` rows: a page
// by one place; a pair by two while two rows lie beyond it on that side, by one at the ends. -1
// when nothing lies on that side.
int MoveTargetRow(ListTarget target, int count, bool later);

}  // namespace mainwindow
