// The picker's folders (drive list, folder list, path box) and its two lists: adding, removing and
// moving chosen files, each with its path in m_FilePaths at the same index.
#include <filesystem>
#include <system_error>

#include "core/ConfigSlotNames.h"
#include "core/FlagRaised.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "dialogs/frmSelectFiles.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/modMainStartPages.h"

namespace {

// Moves through folders, lists their image files and keeps the ordered list of chosen ones. The
// drive list, folder list and path box all end in ListFolder, which fills the source list the
// adding handlers read. FileList and m_FilePaths must change in the same step, because a caret
// index in the one is used to fetch the path from the other. Flags raised for a scope mark changes
// made by code, so that the events these cause do not start the work again or overwrite typed
// text. UpdateMoveButtons follows a change to the chosen list.
bool CanList(const std::string& folder) {
  std::error_code error;
  std::filesystem::directory_iterator listing(folder, error);
  return !error;
}

}  // namespace

// The folder's image files into the source list in natural order; the path box shows the folder
// unless it is being typed. A folder that cannot be listed leaves the list empty.
void frmSelectFiles::ListFolder(const std::string& folder) {
  // The folder already listed is read again through Refresh, so files added or deleted since then
  // are picked up.
  if (FileSource_Aux.Path() == folder)
    FileSource_Aux.Refresh();
  else
    FileSource_Aux.SetPath(folder);
  ui::SortListNatural(FileSource_Aux, ListAuxOrdenada, FileSource);
  if (!m_bTypingPath) txtBrowseInfo.SetText(folder);
}

// The open folder stands in when the caret gives no entry text, so callers get a folder even with
// nothing highlighted.
std::string frmSelectFiles::HighlightedFolder() const {
  const std::string highlighted = Dir1.List(Dir1.ListIndex());
  return highlighted.empty() ? Dir1.Path() : highlighted;
}

// Setting the drive can raise Drive1_Change; the flag makes that handler return, otherwise it
// would move the folder list to the drive and store that as the images folder.
void frmSelectFiles::SyncDrive() {
  core::FlagRaised syncing(m_bSyncingDrive);
  Drive1.SetDrive(Dir1.Path());
}

void frmSelectFiles::Drive1_Change() {
  if (m_bSyncingDrive) return;
  const std::string drive = Drive1.Drive();
  // The drive is tried before the folder list moves. If it cannot be read, the folder list stays
  // where it was and SyncDrive turns the drive list back to it.
  if (!CanList(drive)) {
    ShowError("FRMMSGBOX_UNITNOTAVAILABLE");
    SyncDrive();
    return;
  }
  Dir1.SetPath(drive);
  ListFolder(HighlightedFolder());
  modMainStart::AppConfig.ChangeSetting(cfg::kImagesFolderSlot, HighlightedFolder());
}

// Listing the folder writes it into the path box, which then opens it: one click opens a folder.
void frmSelectFiles::Dir1_Click() {
  ListFolder(HighlightedFolder());
  modMainStart::AppConfig.ChangeSetting(cfg::kImagesFolderSlot, HighlightedFolder());
}

// Any key lists and stores the highlighted folder; Enter also makes it the open folder, so that
// its subfolders show.
void frmSelectFiles::Dir1_KeyDown(int& KeyCode, int /*Shift*/) {
  Dir1_Click();
  if (KeyCode == tk::vk::kEnter) Dir1.SetPath(HighlightedFolder());
}

// Runs on each change of the text. Text that names no existing folder, such as a half-typed path,
// leaves the lists as they are. The raised flag keeps ListFolder from writing the folder back over
// what is being typed.
void frmSelectFiles::txtBrowseInfo_Change() {
  core::FlagRaised typing(m_bTypingPath);
  const std::string typed = txtBrowseInfo.Text();
  if (!modManageFiles::IsExistingFolder(typed)) return;
  Dir1.SetPath(typed);
  SyncDrive();
  ListFolder(Dir1.Path());
}

// Compares full paths, so files of the same name from two folders can both be chosen. The loop
// runs over FileList's count and relies on m_FilePaths having the same length.
bool frmSelectFiles::IsFileInList(const std::string& path) const {
  for (int i = 0; i < FileList.ListCount(); ++i) {
    if (m_FilePaths.GetItem(static_cast<int16_t>(i)) == path) return true;
  }
  return false;
}

bool frmSelectFiles::AddSourceEntry(int index) {
  const std::string name = FileSource.List(index);
  // The source list holds bare names; the folder comes from FileSource_Aux, which must still be on
  // the folder those names were read from.
  const std::string path = modManageFiles::AddBackslash(FileSource_Aux.Path()) + name;
  if (FileList.ListCount() >= kMaxChosen || IsFileInList(path)) return false;
  // Both additions go at the end, which gives the name and its path the same index.
  FileList.AddItem(name);
  m_FilePaths.PushBack(path);
  return true;
}

// The images of an open image list that still exist, in page order; no limit applies.
void frmSelectFiles::TakeOverPageList() {
  const modMainStart::IFileList& pages = modMainStart::FileList();
  if (pages.ListCount() == 0 || modMainStart::OpenMode != modMainStart::OpenModes::Images) return;
  for (int32_t i = 0; i < pages.ListCount(); ++i) {
    const std::string path = pages.List(i);
    // Skipping before either addition keeps the pairing: of three pages with the second one gone,
    // the third becomes entry 1 in both lists.
    if (!modManageFiles::PathExists(path)) continue;
    FileList.AddItem(modManageFiles::GetFileName(path));
    m_FilePaths.PushBack(path);
  }
}

void frmSelectFiles::cmdAdd_Click() {
  {
    core::FlagRaised updating(m_bUpdatingLists);
    for (int i = 0; i < FileSource.ListCount(); ++i) {
      if (!FileSource.Selected(i)) continue;
      AddSourceEntry(i);
      // The entry is deselected even when AddSourceEntry refused it as a duplicate or for lack of
      // room.
      FileSource.SetSelected(i, false);
    }
  }
  UpdateMoveButtons();
}

void frmSelectFiles::cmdAddAll_Click() {
  {
    core::FlagRaised updating(m_bUpdatingLists);
    for (int i = 0; i < FileSource.ListCount(); ++i) AddSourceEntry(i);
  }
  UpdateMoveButtons();
}

// Unlike cmdAdd_Click this leaves the selection standing; a second Enter adds nothing twice, since
// paths already chosen are refused.
void frmSelectFiles::FileSource_KeyDown(int& KeyCode, int /*Shift*/) {
  if (KeyCode != tk::vk::kEnter) return;
  for (int i = 0; i < FileSource.ListCount(); ++i) {
    if (FileSource.Selected(i)) AddSourceEntry(i);
  }
  UpdateMoveButtons();
}

void frmSelectFiles::FileSource_DblClick() {
  if (FileSource.ListIndex() >= 0) AddSourceEntry(FileSource.ListIndex());
}

// A click can also deselect an entry, so the caret entry is previewed only if it is still
// selected.
void frmSelectFiles::FileSource_Click() {
  const int caret = FileSource.ListIndex();
  if (m_bUpdatingLists || caret < 0 || !FileSource.Selected(caret) || chkPreview.Value() != tk::vbChecked) return;
  ShowPreview(modManageFiles::AddBackslash(FileSource_Aux.Path()) + FileSource.List(caret));
}

// From the last entry to the first, so the indexes still to visit stay valid.
void frmSelectFiles::RemoveSelected() {
  // With entries 1 and 3 selected, 3 goes first and 1 still names the same file; going upwards,
  // removing 1 would turn 3 into 2.
  for (int i = FileList.ListCount() - 1; i >= 0; --i) {
    if (!FileList.Selected(i)) continue;
    FileList.RemoveItem(i);
    m_FilePaths.RemoveItem(static_cast<int16_t>(i));
  }
}

// The caret can rest on an entry that is not selected, so both are asked; an index of -1 means
// there is no caret entry.
bool frmSelectFiles::CaretSelected(const tk::ListBox& list) {
  return list.ListIndex() >= 0 && list.Selected(list.ListIndex());
}

void frmSelectFiles::cmdRemove_Click() {
  {
    core::FlagRaised updating(m_bUpdatingLists);
    // Asked before the removal, which changes the caret and the selection this test reads.
    if (FileList.ListCount() > 0 && CaretSelected(FileList)) ClearPreview();
    RemoveSelected();
  }
  UpdateMoveButtons();
}

void frmSelectFiles::cmdRemoveAll_Click() {
  {
    core::FlagRaised updating(m_bUpdatingLists);
    if (CaretSelected(FileList)) ClearPreview();
    FileList.Clear();
    m_FilePaths.RemoveAll();
  }
  UpdateMoveButtons();
}

void frmSelectFiles::FileList_KeyDown(int& KeyCode, int /*Shift*/) {
  if (KeyCode != tk::vk::kDelete && KeyCode != tk::vk::kBackspace) return;
  {
    core::FlagRaised updating(m_bUpdatingLists);
    RemoveSelected();
    ClearPreview();
  }
  UpdateMoveButtons();
}

void frmSelectFiles::FileList_Click() {
  const int caret = FileList.ListIndex();
  if (caret < 0 || m_bUpdatingLists) return;
  // The buttons are set before the preview, because ShowPreview lets other events run while it
  // works.
  UpdateMoveButtons();
  if (chkPreview.Value() == tk::vbChecked && FileList.Selected(caret))
    ShowPreview(m_FilePaths.GetItem(static_cast<int16_t>(caret)));
}

// The caret entry one place up (-1) or down (1), the moved entry alone selected afterwards.
void frmSelectFiles::MoveCaretEntry(int step) {
  const int count = FileList.ListCount(), caret = FileList.ListIndex(), target = caret + step;
  // A move past either end is refused: with three entries and the caret on 0, a step of -1 gives
  // target -1, and from 2 a step of 1 gives 3.
  if (count < 2 || !CaretSelected(FileList) || target < 0 || target >= count) return;
  {
    core::FlagRaised updating(m_bUpdatingLists);
    const std::string moved = FileList.List(caret);
    // The names trade places here, and ItemUp or ItemDown makes the same move among the paths,
    // starting from the old index.
    FileList.SetList(caret, FileList.List(target));
    FileList.SetList(target, moved);
    if (step < 0)
      m_FilePaths.ItemUp(static_cast<int16_t>(caret));
    else
      m_FilePaths.ItemDown(static_cast<int16_t>(caret));
    for (int i = 0; i < count; ++i) {
      if (i != target) FileList.SetSelected(i, false);
    }
    FileList.SetSelected(target, true);
  }
  UpdateMoveButtons();
}

// With three entries and the selected caret on 0, only the down button is enabled; on 1 both are,
// on 2 only the up button. A button is touched only when its state changes.
void frmSelectFiles::UpdateMoveButtons() {
  const int count = FileList.ListCount(), caret = FileList.ListIndex();
  const bool movable = count >= 2 && CaretSelected(FileList);
  const bool up = movable && caret > 0, down = movable && caret < count - 1;
  if (cmdSubir.Enabled() != up) cmdSubir.SetEnabled(up);
  if (cmdBajar.Enabled() != down) cmdBajar.SetEnabled(down);
}
