// The image branch of OpenPath: pictures into the open image list, through the image queue.
#include <algorithm>
#include <string>

#include "app/modMainStartOpen.h"
#include "app/modMainStartOpenBranches.h"
#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modMainStartFolders.h"
#include "viewer/modPageCache.h"

namespace modMainStart {
namespace {

// The entry removed to make room, so a list never grows past kMaxListedPages.
constexpr int32_t kLastListPosition = ui::kMaxListedPages - 1;

bool QueueRunning() {
  return tk::FormOf<frmResources>().timerVerImagEncoladas.Enabled();
}

// Appended, or, while the page list's add command runs, inserted right after the shown page(s).
void PutIntoList(const std::string& path) {
  if (!AddingToList) {
    FileList().AddItem(path, -1);
    return;
  }
  const int16_t shown = CurrentPage[1] != -1 ? CurrentPage[1] : CurrentPage[0];
  viewer::ShiftCachedPageNumbers(static_cast<int16_t>(shown + 1));
  FileList().AddItem(path, std::clamp<int32_t>(shown, 0, FileList().ListCount()));
}

// Keeps the open image list, or begins a new one.
void PrepareList() {
  if (OpenMode == OpenModes::Images) {
    if (FileList().ListCount() > kLastListPosition) FileList().RemoveItem(kLastListPosition);
    if (!QueueRunning()) FolderOpenPending = false;
    return;
  }
  modEnqueueFromExplorer::StoreActiveWindowHandle(core::CurrentCoreHooks().MainWindow());
  FileList().Clear();
  OpenMode = OpenModes::Images;
  FolderOpenPending = true;
}

void ShowLoadingCaption() {
  core::OpenerHooks& hooks = core::CurrentOpenerHooks();
  const std::string loading = AppLanguage.GetString("FRM1_TITLELOADING");
  frmMain* main = mainwindow::LoadedMainWindow();
  if (main != nullptr && !main->m_bFullScreen && main->Caption() != loading) main->SetCaption(loading);
  hooks.ShowFullNumberLoading();
}

// The page-list panel's list shown and filled from the page list.
void ShowPagesInListPanel() {
  if (frmMain* main = mainwindow::LoadedMainWindow()) {
    main->ShowListFP();
    main->FP_CargarListBox();
  }
}

}  // namespace

void OpenImage(const std::string& path, bool fromOutside, int32_t source) {
  core::OpenerHooks& hooks = core::CurrentOpenerHooks();
  hooks.SavePagePosition();
  hooks.CheckAskRating();
  PrepareList();
  if (!QueueRunning() && !DropInProgress) QueuedOpenPage = static_cast<int16_t>(FileList().ListCount() + 1);
  // A lone picture from outside opens its whole folder; it waits to see whether others follow.
  if (fromOutside && !QueueRunning() && QueuedOpenPath.empty()) {
    QueuedOpenPath = path;
  } else {
    if (!QueuedOpenPath.empty()) {
      PutIntoList(QueuedOpenPath);
      QueuedOpenPath.clear();
    }
    PutIntoList(path);
    ShowPagesInListPanel();
  }
  ShowLoadingCaption();
  HandToImageQueue(source, true);
  hooks.AñadirReciente(path);
}

}  // namespace modMainStart
