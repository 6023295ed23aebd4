// The comic manager's file commands: renaming the selected comic through the rename dialog, and
// deleting its file for good after the question.
#include <string>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "manager/ManagerHooks.h"
#include "manager/ManagerSlots.h"
#include "manager/RenameRules.h"
#include "manager/StoreFiles.h"
#include "manager/frmRenameFile.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"

namespace {

namespace cache = modSearchCache;
namespace files = modManageFiles;

// The dialog gives back the typed name, without the extension, which stays.
struct TypedName {
  bool accepted = false;
  std::string name;
};

TypedName AskNewName(frmSearchCb& owner, const std::string& oldName) {
  modMainStart::RenameFromManager = true;
  modMainStart::RenameOldName = files::RemoveExtension(oldName);
  modMainStart::RenameNewName.clear();
  tk::FormOf<frmRenameFile>().Show(tk::vbModal, &owner);
  modMainStart::RenameFromManager = false;
  return {modMainStart::RenameAccepted, modMainStart::RenameNewName};
}

}  // namespace

void frmSearchCb::mnuRename_Click() {
  const int line = listVisible.ListIndex();
  const int32_t index = SelectedResult();
  if (line < 0 || index < 0) return;
  const std::string oldPath = cache::SearchResults[static_cast<size_t>(index)].FullPath;
  const std::string oldName = cache::SearchResults[static_cast<size_t>(index)].FileName;
  const TypedName typed = AskNewName(*this, oldName);
  if (!IsLoaded() || !typed.accepted || typed.name.empty() || typed.name == oldName) return;
  const std::string newName = manager::WithExtension(typed.name, files::GetExtension(oldName));
  const std::string folder = files::GetFolderOrSelf(oldPath);
  switch (files::RenameWithShell(hWnd(), folder, oldName, newName, false, false)) {
    case files::kRenameDone:
      cache::SearchResults.SetFullPath(static_cast<size_t>(index), folder + newName);
      listVisible.SetList(line, manager::DisplayLine(cache::SearchResults[static_cast<size_t>(index)], FullPathShown(),
                                                     rating_line_texts));
      FollowRename(oldPath, folder + newName);
      return;
    case files::kRenameNotPossible:
      modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMMSGBOX_RENAMEDFILEALREDYEXIST"), tk::vbCritical,
                                   AppLanguage.GetString("ERROR"));
      return;
    default:
      return;
  }
}

// The viewer reads the pages of the open archive by its path, and a bookmark opens by its path:
// both take the new one. Ratings and reading positions go by the content, which stays.
void frmSearchCb::FollowRename(const std::string& oldPath, const std::string& newPath) {
  manager::ManagerHooks& hooks = manager::CurrentManagerHooks();
  if (modMainStart::OpenMode == modMainStart::OpenModes::Archive && modMainStart::FileList().Tag() == oldPath) {
    modMainStart::FileList().SetTag(newPath);
    hooks.RefreshCaption();
  }
  if (manager::MoveBookmarks(oldPath, newPath)) {
    hooks.ActualizarBookmarks();
    RebuildBookmarkMenus();
  }
}

// A folder standing where the comic was is never deleted: its line stays.
void frmSearchCb::mnuDelete_Click() {
  const int line = listVisible.ListIndex();
  const int32_t index = SelectedResult();
  if (line < 0 || index < 0) return;
  if (!files::DeleteFileWithShell(cache::SearchResults[static_cast<size_t>(index)].FullPath, true)) return;
  if (!IsLoaded() || listVisible.ListIndex() != line || listVisible.ItemData(line) != index) return;
  cache::SearchResults.Erase(static_cast<size_t>(index));
  ListNoVisibleForSorting.Remove(index);
  for (int i = 0; i < listVisible.ListCount(); ++i) {
    if (listVisible.ItemData(i) > index) listVisible.SetItemData(i, listVisible.ItemData(i) - 1);
  }
  // The same place, which holds the next comic now, or the line before for the last one.
  const int next = line == listVisible.ListCount() - 1 ? line - 1 : line;
  listVisible.RemoveItem(line);
  // The preview takes the comic now on the line for a new one, even when the line is the same.
  last_selected_index = -1;
  listVisible.SetListIndex(next);
  listVisible_Click();
}

void frmSearchCb::cmdRename_Click() {
  mnuRename_Click();
  if (IsLoaded()) listVisible.SetFocus();
}

void frmSearchCb::cmdRemove_Click() {
  mnuDelete_Click();
  if (IsLoaded()) listVisible.SetFocus();
}
