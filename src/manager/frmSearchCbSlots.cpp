// The comic manager's bookmarks and favourite folders: opening a bookmark in the main window,
// searching a favourite folder, storing the search folder as a favourite, and the two clean-up
// dialogs. What lists or changes slots reads them from the settings file first.
#include <string>

#include "core/OpenPathSource.h"
#include "core/PathOpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "manager/ManagerHooks.h"
#include "manager/ManagerSlots.h"
#include "manager/StoreFiles.h"
#include "manager/frmDeleteBookmark.h"
#include "manager/frmDeleteFavorite.h"
#include "manager/frmSearchCb.h"

namespace {

const std::string& Entry(int entry) {
  return modMainStart::AppConfig.Slot(entry);
}

void ShowNotFound(const std::string& what) {
  modMainStart::ShowGuardedBox(what + AppLanguage.GetString("FRMMSGBOX_NOTFOUND"), tk::vbExclamation,
                               AppLanguage.GetString("ERROR"));
}

std::string Quoted(const std::string& folder) {
  return "\"" + folder + "\"";
}

bool AnySet(int (*entryOf)(int slot)) {
  for (int slot = 1; slot <= manager::kSlots; ++slot) {
    if (!Entry(entryOf(slot)).empty()) return true;
  }
  return false;
}

}  // namespace

// The comic opens in the main window at the bookmark's page, and the manager closes without a
// chosen comic of its own.
void frmSearchCb::menuGetBookmark_Click(int Index) {
  const int slot = Index + 1;
  const std::string path = Entry(manager::BookmarkPathEntry(slot));
  if (!modManageFiles::PathExists(path)) {
    ShowNotFound(path);
    return;
  }
  core::CurrentPathOpenerHooks().OpenPath(path, true, false, modMainStart::kLastPath, manager::BookmarkPage(slot),
                                          false);
  CloseWhenIdle();
}

void frmSearchCb::menuGetBookmarkClean_Click() {
  manager::ManagerHooks& hooks = manager::CurrentManagerHooks();
  const bool read = manager::ReadSlotsAgain(manager::SlotKind::Bookmarks);
  hooks.ActualizarBookmarks();
  if (read && AnySet(manager::BookmarkPathEntry)) tk::FormOf<frmDeleteBookmark>().Show(tk::vbModal, this);
  if (!IsLoaded()) return;
  SetFocus();
  hooks.ActualizarBookmarks();
  RebuildBookmarkMenus();
}

// The folder is stored exactly as it stands in the path box.
void frmSearchCb::mnuSetFavorites_Click(int Index) {
  const std::string folder = txtPath.Text();
  if (!modManageFiles::PathExists(folder)) {
    ShowNotFound(Quoted(folder));
    return;
  }
  manager::ReadSlotsAgain(manager::SlotKind::Favorites);
  const int entry = manager::FavoriteEntry(Index + 1);
  if (!Entry(entry).empty()) {
    const std::string question = AppLanguage.GetString("FRMMSGBOX_OVERWRITEFAVORITE");
    if (modMainStart::ShowGuardedBox(question + modManageFiles::GetFileName(Entry(entry)) + "?",
                                     tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2, question + "?") != tk::vbYes)
      return;
  }
  modMainStart::AppConfig.ChangeSetting(entry, folder);
  RebuildFavoriteMenus();
  manager::WriteSlotsNow();
}

void frmSearchCb::mnuGetFavorites_Click(int Index) {
  const std::string folder = Entry(manager::FavoriteEntry(Index + 1));
  if (!modManageFiles::PathExists(folder)) {
    ShowNotFound(Quoted(folder));
    return;
  }
  txtPath.SetText(folder);
  // Selecting the option runs its handler; one already selected is applied again.
  if (optNoGlobal.Value()) {
    ApplyScope(true);
  } else {
    optNoGlobal.SetValue(true);
  }
  cmdSearch_Click();
}

void frmSearchCb::mnuGetFavoritesClean_Click() {
  const bool read = manager::ReadSlotsAgain(manager::SlotKind::Favorites);
  RebuildFavoriteMenus();
  if (read && AnySet(manager::FavoriteEntry)) tk::FormOf<frmDeleteFavorite>().Show(tk::vbModal, this);
  if (!IsLoaded()) return;
  SetFocus();
  RebuildFavoriteMenus();
}

// The search menu shows the favourites that are set; the set menu all nine slots.
void frmSearchCb::RebuildFavoriteMenus() {
  mnuGetFavoritesClean.SetVisible(false);
  for (int i = 0; i < manager::kSlots; ++i) {
    const std::string& folder = Entry(manager::FavoriteEntry(i + 1));
    if (folder.empty()) {
      mnuGetFavorites[i].SetVisible(false);
      mnuSetFavorites[i].SetCaption(std::to_string(i + 1) + ": ");
      mnuSetFavorites[i].SetVisible(true);
      continue;
    }
    mnuGetFavoritesClean.SetVisible(true);
    const std::string caption = manager::FavoriteCaption(i + 1, folder);
    for (tk::Menu* item : {&mnuSetFavorites[i], &mnuGetFavorites[i]}) {
      item->SetCaption(caption);
      item->SetVisible(true);
    }
  }
}
