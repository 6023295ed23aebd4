#include "ui/modMainStartFolders.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/ConfigSlotNames.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/FileIdentity.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modMainStartPages.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using VisitedFolders = std::unordered_set<platform::FileIdentity, platform::FileIdentityHash>;

constexpr int32_t kViewNow = 2;
constexpr int32_t kCaptionStep = 50;

bool IsFull(const tk::ListBox& listed) {
  return listed.ListCount() >= kMaxListedPages;
}

// count / 50 rounded to the nearest whole number, halves to the even one.
int32_t CaptionStep(int32_t count) {
  const int32_t whole = count / kCaptionStep, rest = count % kCaptionStep;
  if (rest * 2 > kCaptionStep || (rest * 2 == kCaptionStep && whole % 2 == 1)) return whole + 1;
  return whole;
}

// The loading caption, touched at most once per folder: when the listing starts, and then only
// when the running count crosses a step of 50.
void ShowLoadingProgress(int32_t listed, int32_t found) {
  core::OpenerHooks& hooks = core::CurrentOpenerHooks();
  hooks.ShowFullNumberLoading();
  if (hooks.IsFullScreen()) return;
  const std::string loading = AppLanguage.GetString("FRM1_TITLELOADING");
  if (listed == 0)
    hooks.SetMainCaption(loading);
  else if (CaptionStep(listed) != CaptionStep(listed + found))
    hooks.SetMainCaption(loading + " " + std::to_string(listed + found));
  tk::DoEvents();
}

// The names of the folder's image files, read afresh.
std::vector<std::string> ImageFileNames(const std::string& folder) {
  tk::FileListBox& files = tk::FormOf<frmResources>().FileSourceFolderCommand;
  if (files.Path() == folder)
    files.Refresh();
  else
    files.SetPath(folder);  // reads the folder
  std::vector<std::string> names;
  names.reserve(files.Items().size());
  for (const tk::ListItem& item : files.Items()) names.push_back(item.text);
  return names;
}

// The folders inside base (links to folders included), in the order the file system gives them.
// Hidden folders (".thumbnails", ".AppleDouble", ".Trash-1000") hold caches and leftovers, not
// pages, and are passed over.
std::vector<std::string> Subfolders(const std::string& base) {
  std::vector<std::string> folders;
  std::error_code error;
  for (fs::directory_iterator it(base, fs::directory_options::skip_permission_denied, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kindError;
    if (!name.starts_with('.') && it->is_directory(kindError)) folders.push_back(base + name);
  }
  return folders;
}

void ListFolder(const std::string& folder, bool recursive, VisitedFolders& visited) {
  tk::DoEvents();
  if (modMainStart::FolderLoadCancelled) return;
  // A folder reached again (through a link, or a link to one of its parents) is not listed
  // twice; one that cannot be reached is passed over with its subfolders.
  const std::optional<platform::FileIdentity> identity = platform::IdentityOf(folder);
  if (!identity || !visited.insert(*identity).second) return;

  tk::ListBox& listed = tk::FormOf<frmResources>().ListInputAux;
  const std::string base = modManageFiles::AddBackslash(folder);
  const std::vector<std::string> names = ImageFileNames(folder);
  if (!names.empty()) ShowLoadingProgress(listed.ListCount(), static_cast<int32_t>(names.size()));
  for (const std::string& name : names) {
    if (IsFull(listed)) break;
    listed.AddItem(base + name, -1);
  }
  if (!recursive || IsFull(listed)) return;
  for (const std::string& subfolder : Subfolders(base)) {
    if (IsFull(listed)) return;
    ListFolder(subfolder, true, visited);
    if (modMainStart::FolderLoadCancelled) return;
  }
}

// ListInputAux := the open image list when it is kept, then the folder's images. True when the
// folder added something.
bool ListNewPages(const std::string& folder, bool recursive, bool keepOpenList) {
  frmResources& resources = tk::FormOf<frmResources>();
  resources.ListInputAux.Clear();
  if (keepOpenList) {
    for (const tk::ListItem& page : resources.ListFilesToLoad.Items()) resources.ListInputAux.AddItem(page.text, -1);
  }
  modMainStart::FolderLoadCancelled = false;
  const int32_t before = resources.ListInputAux.ListCount();
  LoadFolderFiles(folder, recursive);
  const int32_t after = resources.ListInputAux.ListCount();
  if (after != before && after >= 1) return true;
  if (before == 0) {
    modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMMSGBOX_NOPAGES") + ": " + folder, tk::vbOKOnly,
                                 AppLanguage.GetString("ERROR"));
  }
  return false;
}

// The listed pages become the open image list.
void ReplacePageList(const std::string& folder, const std::string& selectName, bool keptOpenList, int32_t source) {
  core::OpenerHooks& hooks = core::CurrentOpenerHooks();
  frmResources& resources = tk::FormOf<frmResources>();
  hooks.SavePagePosition();
  hooks.CheckAskRating();
  ui::SortListNatural(resources.ListInputAux, resources.ListAuxOrdenada, resources.ListFilesToLoad);
  int16_t startPage = 1;
  const std::vector<tk::ListItem>& pages = resources.ListFilesToLoad.Items();
  for (size_t i = 0; i < pages.size(); ++i) {
    if (!selectName.empty() && pages[i].text == selectName) startPage = static_cast<int16_t>(i + 1);
  }
  modMainStart::AppConfig.ChangeSetting(cfg::kLastFolderSlot, folder);
  // A list started by the image queue stays pending until the queue timer has shown it: a new list
  // starts over, whatever was open before it (the old list's page means nothing in it); pages
  // added to the open image list are shown where the queue put them. A list shown here at once
  // waits for nothing: a later tick would start it over.
  if (!keptOpenList && source != kViewNow)
    modMainStart::FolderOpenPending = true;
  else if (!resources.timerVerImagEncoladas.Enabled())
    modMainStart::FolderOpenPending = false;
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  if (source == kViewNow) hooks.StartViewingList(startPage, false);
  hooks.AñadirReciente(folder);
  ++modMainStart::SessionFoldersOpened;
  modMainStart::AppConfig.ConfigChanged = true;
}

}  // namespace

bool OpenFolder(const std::string& folder, const std::string& selectName, bool recursive, bool append, int32_t source) {
  core::OpenerHooks& hooks = core::CurrentOpenerHooks();
  const int pointer = hooks.MainPointer();
  hooks.SetMainPointer(tk::vbHourglass);
  // Only an image list is added to; anything else open is replaced.
  const bool keepOpenList = append && modMainStart::OpenMode == modMainStart::OpenModes::Images;
  const bool opened = ListNewPages(folder, recursive, keepOpenList);
  if (opened) ReplacePageList(folder, selectName, keepOpenList, source);
  if (hooks.MainPointer() == tk::vbHourglass) hooks.SetMainPointer(pointer);
  return opened;
}

void LoadFolderFiles(const std::string& folder, bool recursive) {
  VisitedFolders visited;
  ListFolder(folder, recursive, visited);
}

}  // namespace ui
