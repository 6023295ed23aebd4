/*
 * Runs one folder picker over the toolkit's dialog and turns its outcome into a path. The mode and
 * start folder go into the shared state first and the request is built from them.
 * BrowseFolderResult holds the initial folder while the dialog is open and the dialog's own answer
 * afterwards, accepted or not.
 */
#include "core/modBrowseFolder.h"

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Dialogs.h"

namespace modBrowseFolder {

bool BrowseWithCheckBox = false;
std::string BrowseStartFolder;

std::string BrowseForFolder(bool withCheckBox, tk::Form& owner, const std::string& title,
                            const std::string& startFolder) {
  BrowseWithCheckBox = withCheckBox;
  BrowseStartFolder = startFolder;
  tk::FolderDialogRequest request;
  request.title = title;
  request.owner = &owner;
  request.initialFolder = !BrowseStartFolder.empty() && modManageFiles::PathExists(BrowseStartFolder)
                              ? BrowseStartFolder
                              : modManageFiles::CurrentFolder();
  request.showPathBox = withCheckBox;
  if (withCheckBox) {
    request.checkBoxCaption = AppLanguage.GetString("FRM1_MENU_OPENDIRECTORYRECURSIVE");
    request.checkBoxValue = !cfg::Is(cfg::kSubfoldersSlot, 0);
  }
  modMainStart::BrowseFolderResult = request.initialFolder;
  const tk::FolderDialogResult chosen = tk::Dialogs().BrowseFolder(request);
  // The box edits the setting as it is clicked, so Cancel does not take a click back.
  if (withCheckBox && chosen.checkBoxValue != request.checkBoxValue)
    cfg::SetFlag(cfg::kSubfoldersSlot, chosen.checkBoxValue);
  modMainStart::BrowseFolderResult = withCheckBox ? chosen.pathText : chosen.folder;
  if (!chosen.accepted) return "";
  // An emptied path box falls through to the selected folder.
  if (withCheckBox && !chosen.pathText.empty()) return chosen.pathText;
  return chosen.folder;
}

}  // namespace modBrowseFolder
