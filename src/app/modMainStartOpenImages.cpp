// The image branch of OpenPath: pictures into the open image list, through the image queue.
#include <algorithm>
#include <string>

#include "app/modMainStartOpen.h"
#include "app/modMainStartOpenBranches.h"
#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modMainStartFolders.h"
#include "viewer/modPageCache.h"

namespace app {
namespace {

// The entry removed to make room, so a list never grows past kMaxListedPages.
constexpr int32_t kLastListPosition = ui::kMaxListedPages - 1;

bool QueueRunning() {
  return tk::FormOf<frmResources>().timerVerImagEncoladas.Enabled();
}

// Appended, or, while the page list's add command runs, inserted right after the shown page(s).
void PutIntoList(const std::string& path) {
  if (!modMainStart::AddingToList) {
    modMainStart::FileList().AddItem(path, -1);
    return;
  }
  const int16_t shown =
      modMainStart::CurrentPage[1] != -1 ? modMainStart::CurrentPage[1] : modMainStart::CurrentPage[0];
  viewer::ShiftCachedPageNumbers(static_cast<int16_t>(shown + 1));
  modMainStart::FileList().AddItem(path, std::clamp<int32_t>(shown, 0, modMainStart::FileList().ListCount()));
}

// Keeps the open image list, or begins a new one.
void PrepareList() {
  if (modMainStart::OpenMode == modMainStart::OpenModes::Images) {
    if (modMainStart::FileList().ListCount() > kLastListPosition)
      modMainStart::FileList().RemoveItem(kLastListPosition);
    if (!QueueRunning()) modMainStart::FolderOpenPending = false;
    return;
  }
  modEnqueueFromExplorer::StoreActiveWindowHandle(core::CurrentCoreHooks().MainWindow());
  modMainStart::FileList().Clear();
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  modMainStart::FolderOpenPending = true;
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
  if (!QueueRunning() && !modMainStart::DropInProgress)
    modMainStart::QueuedOpenPage = static_cast<int16_t>(modMainStart::FileList().ListCount() + 1);
  // A lone picture from outside opens its whole folder; it waits to see whether others follow.
  if (fromOutside && !QueueRunning() && modMainStart::QueuedOpenPath.empty()) {
    modMainStart::QueuedOpenPath = path;
  } else {
    if (!modMainStart::QueuedOpenPath.empty()) {
      PutIntoList(modMainStart::QueuedOpenPath);
      modMainStart::QueuedOpenPath.clear();
    }
    PutIntoList(path);
    ShowPagesInListPanel();
  }
  ShowLoadingCaption();
  HandToImageQueue(source, true);
  hooks.AñadirReciente(path);
}

}  // namespace app
