// Members of the comic manager whose work belongs to parts still to come: renaming and deleting,
// bookmarks and favourite folders. Their keys, buttons and menus are wired already; each body
// here does nothing until its part replaces it.
#include "manager/frmSearchCb.h"

void frmSearchCb::mnuRename_Click() {}
void frmSearchCb::mnuDelete_Click() {}
void frmSearchCb::cmdRename_Click() {}
void frmSearchCb::cmdRemove_Click() {}
void frmSearchCb::menuGetBookmark_Click(int /*Index*/) {}
void frmSearchCb::menuGetBookmarkClean_Click() {}
void frmSearchCb::mnuSetFavorites_Click(int /*Index*/) {}
void frmSearchCb::mnuGetFavorites_Click(int /*Index*/) {}
void frmSearchCb::mnuGetFavoritesClean_Click() {}

// No favourite folder is shown until they come.
void frmSearchCb::RebuildFavoriteMenus() {
  for (int i : mnuSetFavorites.Indexes()) mnuSetFavorites[i].SetVisible(false);
  for (int i : mnuGetFavorites.Indexes()) mnuGetFavorites[i].SetVisible(false);
  mnuGetFavoritesClean.SetVisible(false);
}
