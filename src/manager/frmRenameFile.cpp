/*
 * Asks for a new file name and acts on it in one of three modes, chosen by RenameFromManager and
 * RenameAllRequested, which have to be set before the window loads. For the manager it only hands
 * the name back through RenameAccepted and RenameNewName. Otherwise it renames one page or all
 * pages on the disk and swaps each renamed entry in the open file list. Accepting disables the box
 * and the OK button, which keeps a second accept out while the loop over all pages lets events
 * run. A cancel reaches that loop through m_bRenameCancelled.
 */
#include "manager/frmRenameFile.h"

#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "manager/ManagerHooks.h"
#include "manager/ManagerPictures.h"
#include "manager/RenameRules.h"
#include "manager/StoreFiles.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

namespace files = modManageFiles;

// The limit holds for the typed text alone; the counter and the extension are added later, so the
// finished name can be longer.
constexpr int kMaxNameLength = 100;
constexpr double kRenameFileClientWidth = 6240, kRenameFileClientHeight = 1710;
constexpr double kLabelTop = 120;

void ShowRenameError(const std::string& key) {
  modMainStart::ShowGuardedBox(AppLanguage.GetString(key), tk::vbCritical, AppLanguage.GetString("ERROR"));
}

// The main window shows the new names: the page-list panel and the caption.
void RefreshMainWindow() {
  manager::ManagerHooks& hooks = manager::CurrentManagerHooks();
  hooks.RefreshPageList();
  hooks.RefreshCaption();
}

struct PageFile {
  std::string folder, name, extension;
};

// The index is not checked here, so callers must pass one inside the list. They append a name
// straight to the folder, which therefore has to end in its separator.
PageFile PageFileAt(int32_t index) {
  const std::string path = modMainStart::FileList().List(index);
  const std::string name = files::GetFileName(path);
  return {files::GetFolderOrSelf(path), name, files::GetExtension(name)};
}

// Inserting at the index just removed keeps the page's position and the indices of the pages after
// it, which the loop in RenameAllPages counts on.
void ReplacePage(int32_t index, const std::string& path) {
  modMainStart::IFileList& pages = modMainStart::FileList();
  pages.RemoveItem(index);
  pages.AddItem(path, index);
}

}  // namespace

frmRenameFile::frmRenameFile() : Form("frmRenameFile") {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  txtNewName.SetMaxLength(kMaxNameLength);
  lblOldName.SetAlignment(tk::vbCenter);
  lblOldName.SetAutoSize(true);
  Image1.SetPicture(manager::RenamePicture(16));

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  QueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  txtNewName.KeyPress = [this](int& KeyAscii) { txtNewName_KeyPress(KeyAscii); };
  txtNewName.Change = [this] { txtNewName_Change(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmRenameFile::PlaceControls() {
  SetWidth(kRenameFileClientWidth + FrameWidth());
  SetHeight(kRenameFileClientHeight + FrameHeight());
  lblOldName.Move(120, kLabelTop, 6000, 255);
  Image1.Move(2990, 420, 240, 240);
  txtNewName.Move(120, 780, 6000, 285);
  cmdAceptar.Move(1900, 1230, 1140, 340);
  cmdCancelar.Move(3200, 1230, 1140, 340);
  txtNewName.SetTabIndex(0);
  cmdAceptar.SetTabIndex(1);
  cmdCancelar.SetTabIndex(2);
}

void frmRenameFile::Uploadlanguage() {
  // The manager's flag wins over a RenameAllRequested that is still set, in the same order of
  // precedence as in Form_Load and cmdAceptar_Click.
  const bool all = modMainStart::RenameAllRequested && !modMainStart::RenameFromManager;
  SetCaption(AppLanguage.GetString(all ? "FRM1_MENULISTFPRENAMEALL" : "FRM1_MENULISTFPRENAME"));
  if (all) ShowLabel(AppLanguage.GetString("RENAMEALLSUFFIX"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmRenameFile::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  // Cleared before any way out of the load, so a true value afterwards means that OK was pressed
  // during this showing.
  modMainStart::RenameAccepted = false;
  if (modMainStart::RenameFromManager) {
    Uploadlanguage();
    SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
    // The label would take "&" as an access-key mark, so its text is escaped; the edit box gets
    // the plain name.
    ShowLabel(tk::EscapeAccessKeys(modMainStart::RenameOldName));
    ShowNameInBox(modMainStart::RenameOldName);
    return;
  }
  const int32_t target = modMainStart::RenameTarget;
  const bool onePage = !modMainStart::RenameAllRequested;
  // Pages can be renamed only while a list of images is open, and a single target must lie between
  // 0 and the count less one. Otherwise the window unloads itself during its own load.
  if (modMainStart::OpenMode != modMainStart::OpenModes::Images ||
      (onePage && (target < 0 || target >= modMainStart::FileList().ListCount()))) {
    tk::Unload(*this);
    return;
  }
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  if (!onePage) {
    ShowNameInBox("");
    return;
  }
  // The extension is left out of the box; RenameOnePage adds the page's own one again.
  const std::string name = files::RemoveExtension(PageFileAt(target).name);
  ShowLabel(tk::EscapeAccessKeys(name));
  ShowNameInBox(name);
}

void frmRenameFile::Form_Activate() {
  // The box is disabled while a renaming runs, and an activation can arrive in the middle of it.
  if (txtNewName.Enabled()) txtNewName.SetFocus();
}

void frmRenameFile::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

void frmRenameFile::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape) cmdCancelar_Click();
}

// The window has no close box: a close request of the desktop is Cancel, also in the middle of
// renaming all pages.
void frmRenameFile::Form_QueryUnload(int& /*Cancel*/, int UnloadMode) {
  // Cancel stays untouched, so the unloading goes on; the flag is what tells a running
  // RenameAllPages to stop.
  if (UnloadMode == tk::vbFormControlMenu) m_bRenameCancelled = true;
}

void frmRenameFile::txtNewName_KeyPress(int& KeyAscii) {
  if (manager::IsForbiddenNameKey(KeyAscii)) {
    KeyAscii = 0;
  } else if (KeyAscii == tk::vk::kEnter) {
    KeyAscii = 0;
    cmdAceptar_Click();
  }
}

// Pasted text passes no key filter: what a name may not hold is taken out of what the edit
// brought in, the caret staying after it.
void frmRenameFile::txtNewName_Change() {
  int caret = 0;
  const std::string kept = manager::FilterNameEdit(shownName_, txtNewName.Text(), caret);
  // Remembered before SetText, so that a Change raised by it compares the box with the text it
  // already holds.
  shownName_ = kept;
  if (kept == txtNewName.Text()) return;
  txtNewName.SetText(kept);
  txtNewName.SetSelStart(caret);
}

void frmRenameFile::cmdAceptar_Click() {
  // Ctrl+Enter reaches the window while the renaming of all pages runs.
  if (!cmdAceptar.Enabled()) return;
  // The result is published before any unload, because the manager reads it afterwards. An empty
  // name is passed on as it is; RenameOnePage refuses one, while RenameAllPages takes it as an
  // empty prefix.
  modMainStart::RenameAccepted = true;
  modMainStart::RenameNewName = txtNewName.Text();
  // A flag still set from an earlier Cancel would end the loop at its first page.
  m_bRenameCancelled = false;
  SetEditable(false);
  if (modMainStart::RenameFromManager) {
    tk::Unload(*this);
  } else if (modMainStart::RenameAllRequested) {
    RenameAllPages(modMainStart::RenameNewName);
  } else {
    RenameOnePage(modMainStart::RenameNewName);
  }
}

// When this runs inside the DispatchEvents call of RenameAllPages, the loop sees the flag right
// after that call and leaves before it renames the page just announced.
void frmRenameFile::cmdCancelar_Click() {
  SetEditable(true);
  m_bRenameCancelled = true;
  tk::Unload(*this);
}

void frmRenameFile::RenameOnePage(const std::string& typed) {
  if (typed.empty()) {
    SetEditable(true);
    return;
  }
  const int32_t target = modMainStart::RenameTarget;
  const PageFile page = PageFileAt(target);
  const std::string newName = manager::WithExtension(typed, page.extension);
  // The list changes only once the disk has. A name that cannot be used reopens the box for
  // another try, and any other outcome closes the window without a message.
  switch (files::RenameWithShell(hWnd(), page.folder, page.name, newName, false, false)) {
    case files::kRenameDone:
      ReplacePage(target, page.folder + newName);
      RefreshMainWindow();
      tk::Unload(*this);
      return;
    case files::kRenameNotPossible:
      ShowRenameError("FRMMSGBOX_RENAMEDFILEALREDYEXIST");
      SetEditable(true);
      return;
    default:
      tk::Unload(*this);
      return;
  }
}

// Files renamed before a Cancel keep their names, and the main window shows them.
void frmRenameFile::RenameAllPages(const std::string& prefix) {
  // Taken once, so that every counter is made for the same total. The loop also checks the live
  // count, since the list may shrink while events run.
  const int32_t count = modMainStart::FileList().ListCount();
  bool someNameTaken = false, cancelled = false;
  for (int32_t i = 0; i < count && i < modMainStart::FileList().ListCount(); ++i) {
    const PageFile page = PageFileAt(i);
    const std::string newName = manager::WithExtension(prefix + manager::CounterText(i + 1, count), page.extension);
    ShowLabel(tk::EscapeAccessKeys(newName) + " (" + std::to_string(i + 1) + "/" +
              std::to_string(modMainStart::FileList().ListCount()) + ")");
    // Events run before each file is touched, so the label is painted and a Cancel takes effect
    // between two files.
    manager::CurrentManagerHooks().DispatchEvents();
    // The window may be gone: its controls are not touched again.
    if (m_bRenameCancelled || !IsLoaded()) {
      cancelled = true;
      break;
    }
    const int result = files::RenameWithShell(hWnd(), page.folder, page.name, newName, false, false);
    if (result == files::kRenameDone) ReplacePage(i, page.folder + newName);
    // A taken name does not stop the loop; it is noted, and one message after the last page covers
    // them all.
    if (result == files::kRenameNotPossible) someNameTaken = true;
  }
  if (!cancelled && someNameTaken) {
    ShowRenameError("FRMMSGBOX_SOMERENAMEDFILEALREDYEXIST");
    SetEditable(true);
  }
  RefreshMainWindow();
  // After a cancel the window is already closing, so it is not unloaded a second time.
  if (!cancelled) tk::Unload(*this);
}

void frmRenameFile::ShowLabel(const std::string& text) {
  lblOldName.SetCaption(text);
  // The caption is set first because the label sizes itself to it. With a scale width of 6240 and
  // a label 2000 wide, the left edge becomes 2120.
  lblOldName.Move((ScaleWidth() - lblOldName.Width()) / 2, kLabelTop, lblOldName.Width(), lblOldName.Height());
}

void frmRenameFile::ShowNameInBox(const std::string& name) {
  // The name as it is on the disk, whatever it holds.
  shownName_ = name;
  // shownName_ already holds the name here, so a Change raised by SetText sees no edit to filter.
  txtNewName.SetText(name);
  txtNewName.SetSelStart(0);
  // The selection is counted in characters, not bytes, which differ for names beyond ASCII. With
  // everything selected, typing replaces the whole name.
  txtNewName.SetSelLength(tk::CharCount(txtNewName.Text()));
}

// The Cancel button is left out on purpose of use: it has to stay enabled while all pages are
// renamed, as it is a way to stop the loop.
void frmRenameFile::SetEditable(bool on) {
  cmdAceptar.SetEnabled(on);
  txtNewName.SetEnabled(on);
}
