/*
 * Supplies the shared clean-up dialog with the layout and the menu items for favourites, which it
 * reads from the open comic manager window.
 */
#include "manager/frmDeleteFavorite.h"

#include "manager/frmSearchCb.h"
#include "platform/toolkit/Forms.h"

frmDeleteFavorite::frmDeleteFavorite()
    : SlotCleanupDialog("frmDeleteFavorite", {11415, 15, 11385, 11175, 4342, 5932, "FRM1_MENUDELETEFAVORITES",
                                              manager::SlotKind::Favorites}) {}

// The manager's items (mnuGetFavorites); none when no manager is loaded.
std::vector<SlotCleanupDialog::MenuItem> frmDeleteFavorite::SourceItems() {
  std::vector<MenuItem> items;
  for (tk::Form* form : tk::Forms()) {
    auto* manager = dynamic_cast<frmSearchCb*>(form);
    if (manager == nullptr || !manager->IsLoaded()) continue;
    // Hidden items are passed on too, because the base class derives the slot from the position in
    // this list.
    for (int i : manager->mnuGetFavorites.Indexes())
      items.push_back({manager->mnuGetFavorites[i].Caption(), manager->mnuGetFavorites[i].Visible()});
    // The first loaded manager is enough; a second one would append its items under wrong slot
    // numbers.
    break;
  }
  return items;
}
