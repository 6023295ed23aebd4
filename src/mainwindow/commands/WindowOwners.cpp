/*
 * Gives the thumbnails and double-page windows access to the main window's menus without copying
 * them. The thumbnails get two callbacks, one to read an item and one to run its command; the
 * double-page panel gets pointers to the items. Everything handed out refers to the given frmMain,
 * which must outlive its use.
 */
#include "mainwindow/commands/WindowOwners.h"

#include "mainwindow/frmMain.h"

namespace mainwindow {
namespace {

using PreviewCommand = frmPreview::PageCommand;

// Extracting opens the extract dialog of the whole menu; it and the removals run only while
// their items are on.
bool RunPageListCommand(frmMain& main, PreviewCommand command, int16_t page) {
  // False reports that nothing ran, because the item was off or the command matched no case. The
  // page goes along only for removing, deleting and renaming; the two extract commands are called
  // without it.
  switch (command) {
    case PreviewCommand::Extract:
      if (!main.menuExtraerACarpeta.Enabled()) return false;
      main.menuExtraerACarpeta_Click();
      return true;
    case PreviewCommand::ExtractDirectly:
      // Runs without looking at its item's enabled state, unlike the dialog extract above.
      main.menuListFPExtraerDirect_click();
      return true;
    case PreviewCommand::Remove:
      if (!main.menuListFPEliminar.Enabled()) return false;
      main.menuListFPEliminarSub(false, true, page);
      return true;
    case PreviewCommand::DeleteFile:
      if (!main.menuListFPBorrarDelDisco.Enabled()) return false;
      main.menuListFPBorrarDelDiscoSub(false, true, page);
      return true;
    case PreviewCommand::Rename:
    case PreviewCommand::RenameAll:
      // Both rename commands share this call, and the second argument alone tells them apart.
      main.menuListFPRenameImageSub(true, command == PreviewCommand::RenameAll, true, page);
      return true;
  }
  return false;
}

}  // namespace

frmPreview::PageOwner PreviewPageOwner(frmMain& main) {
  return {
      .itemOf = [&main](PreviewCommand command) -> const tk::Menu& { return PageListItemOf(main, command); },
      .run = [&main](PreviewCommand command, int16_t page) { return RunPageListCommand(main, command, page); },
  };
}

frmDoublePageConfig::Items DoublePageItems(frmMain& main) {
  // Addresses of the form's own members, so a change made through them acts on the main menu
  // itself.
  return {.doublePage = &main.menuDoublePage,
          .gap = &main.menudoublepagseparation,
          .shadow = &main.menudoublepagShadow,
          .sameSize = &main.mnuDoublePageIgualarSize,
          .stacked = &main.menuDoublePageV,
          .showLast = &main.menuDoublePageShowLast,
          .rightToLeft = &main.MenuMangaDoublePage,
          .nativeSpreads = &main.mnuDoublePageNativas,
          .changePairs = &main.menuDoublePageChangePairs};
}

}  // namespace mainwindow
