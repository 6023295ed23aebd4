// Editing the page list: removing pages from it, deleting their files, renaming them, moving them
// earlier or later, adding images after the shown page, and the page list's extract items. After
// every change the page list, the panel's lines, the page cache and CurrentPage agree.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/FlagRaised.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "mainwindow/CommandFrame.h"
#include "mainwindow/commands/PageListEditRules.h"
#include "mainwindow/frmMain.h"
#include "manager/frmRenameFile.h"
#include "platform/toolkit/Dialogs.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"

namespace {

// Rows count from 0 and come out in ascending order; with nothing marked the result is empty.
// Pages count from 1, so row 4 is page 5.
std::vector<int> MarkedRows(const tk::ListBox& list) {
  std::vector<int> rows;
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.Selected(i)) rows.push_back(i);
  }
  return rows;
}

// A copy of the names, not a view of the list: a kept command compares the names it was asked with
// against those listed when it finally runs.
std::vector<std::string> ListedPages() {
  const modMainStart::IFileList& list = modMainStart::FileList();
  std::vector<std::string> pages;
  pages.reserve(static_cast<size_t>(list.ListCount()));
  for (int32_t row = 0; row < list.ListCount(); ++row) pages.push_back(list.List(row));
  return pages;
}

// The page again, even when it is the one on screen.
bool ShowAgain(int page, bool noReadAhead) {
  viewer::ShowPageOptions options;
  options.a_bReload = true;
  options.a_bNoReadAhead = noReadAhead;
  return viewer::ShowPage(static_cast<int16_t>(page), options);
}

// Permanent, after the question. A deletion the system refused is told with its reason; a No is
// not.
bool DeletePageFile(const std::string& path) {
  std::string failure;
  if (modManageFiles::DeleteWithShell(path, true, &failure)) return true;
  if (failure.empty()) return false;
  modMainStart::ShowGuardedBox("The file " + path + " could not be deleted: " + failure, tk::vbCritical,
                               AppLanguage.GetString("ERROR"));
  return false;
}

}  // namespace

void frmMain::WirePageListEdit() {
  menuListFPEliminar.Click = [this] { menuListFPEliminar_Click(); };
  menuListFPBorrarDelDisco.Click = [this] { menuListFPBorrarDelDisco_Click(); };
  menuListFPRenameImage.Click = [this] { menuListFPRenameImage_Click(); };
  menuListFPRenameImageAll.Click = [this] { menuListFPRenameImageAll_Click(); };
  menuListFPExtraer.Click = [this] { menuListFPExtraer_Click(); };
  menuListFPExtraerDirect.Click = [this] { menuListFPExtraerDirect_click(); };
  menuListFPAddImage.Click = [this] { menuListFPAddImage_Click(); };
  menuListFPSubir.Click = [this] { menuListFPSubir_Click(); };
  menuListFPBajar.Click = [this] { menuListFPBajar_Click(); };
}

void frmMain::menuListFPEliminar_Click() {
  menuListFPEliminarSub(true, false, 0);
}

void frmMain::menuListFPBorrarDelDisco_Click() {
  menuListFPBorrarDelDiscoSub(true, false, 0);
}

void frmMain::menuListFPRenameImage_Click() {
  menuListFPRenameImageSub(true, false, false);
}

void frmMain::menuListFPRenameImageAll_Click() {
  menuListFPRenameImageSub(false, true, false);
}

// While a command kept by ListCommandAsAsked runs, the rows found again for it stand in for the
// panel's own; at other times the caret row and the marks are read from the panel as they are now.
// An index of -1 in the result means there is no page to act on.
mainwindow::ListTarget frmMain::ListTargetOf(bool onlyCurrentRow, bool customPage, int16_t customizedPage) {
  const mainwindow::ListRows rows =
      listRowsAsked_ ? *listRowsAsked_ : mainwindow::ListRows{List_FP.ListIndex(), MarkedRows(List_FP)};
  return mainwindow::ChooseListTarget(onlyCurrentRow, customPage, customizedPage, rows.current, rows.marked,
                                      modMainStart::FileList().ListCount());
}

// Ties a command to the pages meant when it was asked for, not to row numbers, which shift as
// pages are removed or moved. The rows and their page names are taken now; the returned function
// looks for the same pages in the list of that later moment and hands the rows found to
// ListTargetOf through listRowsAsked_.
std::function<void()> frmMain::ListCommandAsAsked(std::function<void()> command) {
  mainwindow::ListRows asked{List_FP.ListIndex(), MarkedRows(List_FP)};
  const std::vector<std::string> pages = ListedPages();
  // A row outside the list gives an empty name instead of being left out, so that asked.pages
  // keeps one name for each row in the order pushed below.
  const auto pageOf = [&pages](int row) {
    return row >= 0 && static_cast<size_t>(row) < pages.size() ? pages[row] : std::string();
  };
  // The caret's page comes first, if there is one, then the marked ones. Caret on row 4 with rows
  // 4 and 5 marked gives three names: those of rows 4, 4 and 5.
  if (asked.current != -1) asked.pages.push_back(pageOf(asked.current));
  for (const int row : asked.marked) asked.pages.push_back(pageOf(row));
  return [this, asked, command = std::move(command)] {
    std::optional<mainwindow::ListRows> rows = mainwindow::FindRowsAgain(asked, ListedPages());
    // Without rows to act on the command is dropped, so it cannot fall back on whatever row the
    // panel has now.
    if (!rows) return;
    listRowsAsked_ = std::move(rows);
    core::RunSkipping(command);
    // Left set, these rows would also decide the target of the next command, which should read the
    // panel again.
    listRowsAsked_.reset();
  };
}

// --- Removing and deleting ---

void frmMain::menuListFPEliminarSub(bool bRemoveOnlyListIndex, bool custompage, int16_t customizedPage) {
  RemoveListPages(ListTargetOf(bRemoveOnlyListIndex, custompage, customizedPage), custompage);
}

// The second page goes first, so the first keeps its number. The release of the click that chose
// the command does nothing.
void frmMain::RemoveListPages(mainwindow::ListTarget target, bool custompage) {
  // Removing and moving share this flag, so either one arriving while the other is under way is
  // dropped. The test has to come before the flag is raised below, or the call would stop itself.
  if (bListBusy) return;
  const core::FlagRaised busy(bListBusy);
  modMainStart::IFileList& pages = modMainStart::FileList();
  if (!mainwindow::CanRemove(target, pages.ListCount())) return;
  bListReleaseDone = false;
  core::RunSkipping([&] {
    // The target holds rows and the cache takes page numbers, one higher. A pair at rows 4 and 5
    // removes page 6, then page 5; the other way round, page 6 would by then be the page that
    // followed the pair.
    if (target.pair) viewer::RemovePageFromList(static_cast<int16_t>(target.index + 2), viewer::PageCacheSlots);
    viewer::RemovePageFromList(static_cast<int16_t>(target.index + 1), viewer::PageCacheSlots);
    // The shown page and the count are both read after the removals, so the page to show is chosen
    // from the list as it now stands.
    const int shown = modMainStart::CurrentPage[0];
    ShowAgain(mainwindow::PageAfterRemoval(target, custompage, shown, pages.ListCount()), custompage);
  });
  bListReleaseDone = true;
}

// Only the lines of files that are gone are removed: the second file of a pair that stays keeps
// its line.
void frmMain::menuListFPBorrarDelDiscoSub(bool bRemoveOnlyListIndex, bool custompage, int16_t customizedPage) {
  const mainwindow::ListTarget target = ListTargetOf(bRemoveOnlyListIndex, custompage, customizedPage);
  if (target.index == -1) return;
  mainwindow::CommandFrame frame(*this, {.keepArrow = true});
  core::RunSkipping([&] {
    modMainStart::IFileList& pages = modMainStart::FileList();
    // A No or a refusal for the first file ends the command: the second file of the pair is not
    // asked about and no line is removed.
    if (!DeletePageFile(pages.List(target.index))) return;
    // No line has been removed yet, so index + 1 still names the pair's second file. Lines go only
    // after both answers, in one call.
    const bool bothGone = target.pair && DeletePageFile(pages.List(target.index + 1));
    RemoveListPages({target.index, bothGone}, custompage);
  });
}

// --- Renaming ---

// The pair's second page is the one after the first shown page.
void frmMain::menuListFPRenameImageSub(bool bRenameOnlyListIndex, bool bRenameAll, bool bCustomRenamePage,
                                       int16_t iCustomRenamePage) {
  modMainStart::RenameAllRequested = bRenameAll;
  const bool pair = !bCustomRenamePage && !bRenameOnlyListIndex && ListTargetOf(false, false, 0).pair;
  mainwindow::CommandFrame frame(*this, {});
  if (modMainStart::OpenMode != modMainStart::OpenModes::Images) return;
  // RenameTarget is a row, one below the page number: with page 5 shown it becomes 4. Unless a
  // custom page is given, the shown page decides it, not the caret row.
  modMainStart::RenameTarget =
      static_cast<int16_t>(bCustomRenamePage ? iCustomRenamePage - 1 : modMainStart::CurrentPage[0] - 1);
  frame.ShowWindow(mainwindow::ShowModal<frmRenameFile>);
  // The request is read again from the shared state once the window has closed, not from
  // bRenameAll, so a value changed meanwhile counts. Renaming all needs no second window.
  if (!pair || modMainStart::RenameAllRequested) return;
  // No 1 is subtracted here on purpose: page 5 as a row number is the row of page 6, the pair's
  // second.
  modMainStart::RenameTarget = modMainStart::CurrentPage[0];
  frame.ShowWindow(mainwindow::ShowModal<frmRenameFile>);
}

// --- Moving ---

void frmMain::menuListFPSubir_Click() {
  MoveListTarget(false);
}

void frmMain::menuListFPBajar_Click() {
  MoveListTarget(true);
}

void frmMain::MoveListTarget(bool later) {
  if (bListBusy) return;
  const core::FlagRaised busy(bListBusy);
  const mainwindow::ListTarget target = ListTargetOf(false, false, 0);
  // The row is where the first page stands once the moved pages have been taken out; -1 means the
  // move cannot be made, and nothing has been touched by then.
  const int to = mainwindow::MoveTargetRow(target, modMainStart::FileList().ListCount(), later);
  if (to == -1) return;
  bListReleaseDone = false;
  core::RunSkipping([&] {
    MovePagesInList(target.index, to, target.pair);
    ShowAgain(to + 1, false);
  });
  bListReleaseDone = true;
}

// Moves the names in the page list, then the cached pages, then the panel's lines. For example, a
// pair at row 2 of a, b, c, d, e with to = 3 leaves a, b, e, then puts c at row 3 and d at row 4,
// giving a, b, e, c, d.
void frmMain::MovePagesInList(int from, int to, bool pair) {
  modMainStart::IFileList& pages = modMainStart::FileList();
  // Both names are copied before anything is removed, since afterwards these rows hold other
  // pages.
  const std::string first = pages.List(from);
  const std::string second = pair ? pages.List(from + 1) : std::string();
  if (pair) pages.RemoveItem(from + 1);
  pages.RemoveItem(from);
  pages.AddItem(first, to);
  if (pair) {
    pages.AddItem(second, to + 1);
    viewer::MoveCachedDoublePage(static_cast<int16_t>(from + 1), static_cast<int16_t>(to + 1));
  } else {
    viewer::MoveCachedPage(static_cast<int16_t>(from + 1), static_cast<int16_t>(to + 1));
  }
  // A move keeps the number of rows, so rewriting the lines that differ is enough and the panel
  // need not be rebuilt.
  FP_ActualizarListBox(pages);
}

// --- Adding and extracting ---

// However the image command ends, later images are appended again and no path stays queued.
void frmMain::menuListFPAddImage_Click() {
  if (modMainStart::OpenMode != modMainStart::OpenModes::Images) return;
  const core::FlagRaised adding(modMainStart::AddingToList);
  core::RunSkipping([this] { MenuUnaImagen_Click(); });
  modMainStart::QueuedOpenPath.clear();
}

void frmMain::menuListFPExtraer_Click() {
  // Called directly, the handler would run even with its menu item disabled, so the item's state
  // is asked here.
  if (menuExtraerACarpeta.Enabled()) menuExtraerACarpeta_Click();
}

void frmMain::menuListFPExtraerDirect_click() {
  if (menuExtraerACarpeta.Enabled()) RunExtractCommand(true);
}
