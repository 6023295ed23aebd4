#include "app/modEnqueueFromExplorerReceiver.h"

#include <array>
#include <optional>
#include <utility>

#include "app/modMainStartOpen.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/commands/PageCommandsShared.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modMainStartFolders.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace app {
namespace {

constexpr int32_t kAnswer = 0;
// OpenFolder's show mode that makes the listed folder the page list and shows it at once.
constexpr int32_t kShowNow = 2;

// The start whose pictures the image queue gathers; none: this copy's own.
std::optional<platform::StartIdentity> QueuedSender;

// The page after the ones shown: after the second of a pair, else after the single page.
int16_t PageAfterShown(const std::array<int16_t, 2>& shown) {
  const int16_t last = shown[1] >= 1 ? shown[1] : shown[0];
  return static_cast<int16_t>(last + 1);
}

// The page (from 1) whose name is exactly `path`; 0 when the list has none.
int16_t PageOfPath(const std::string& path) {
  modMainStart::IFileList& pages = modMainStart::FileList();
  for (int32_t i = 0; i < pages.ListCount(); ++i) {
    if (pages.List(i) == path) return static_cast<int16_t>(i + 1);
  }
  return 0;
}

}  // namespace

void timerVerImagEncoladas_Timer() {
  // The paths gathered open once the show, the opening or the ask under way is done, never inside
  // them: the timer ticks again meanwhile. The asks kept meanwhile wait for them.
  if (viewer::ImageQueueWaits()) return;
  ShowQueuedImages();
}

void ShowQueuedImages() {
  using namespace modMainStart;
  frmResources& resources = tk::FormOf<frmResources>();
  resources.timerVerImagEncoladas.SetEnabled(false);
  core::OpenerHooks& opener = core::CurrentOpenerHooks();
  if (AddingToList) QueuedOpenPage = PageAfterShown(modMainStart::CurrentPage);
  if (!QueuedOpenPath.empty()) {
    // Taken now: a picture handed over while its folder opens (which lets events run) waits for
    // the next tick instead of being merged into this list or cleared with this one.
    const std::string path = std::exchange(QueuedOpenPath, std::string());
    const int16_t page = PageOfPath(path);
    if (page > 0) {
      viewer::ShowPageWhenFree(page, {.a_bSetFocus = true, .a_bNoReadAhead = true, .a_bTransition = true});
    } else {
      const viewer::OpeningDocument opening(/*continued=*/true);
      ui::OpenFolder(modManageFiles::GetFolderOrSelf(path), path, false, false, kShowNow);
    }
  } else if (!viewer::FirstListShown || FolderOpenPending) {
    opener.StartViewingList(1, false);
  } else if (FileList().ListCount() >= QueuedOpenPage) {
    viewer::ShowPageWhenFree(QueuedOpenPage,
                             {.a_bSetFocus = true, .a_bReload = true, .a_bNoReadAhead = true, .a_bTransition = true});
  }
  opener.SetMainPointer(tk::vbArrow);
  resources.TimerCursorNull.SetEnabled(true);
  modEnqueueFromExplorer::BringMainToFront();
  OpenedFromExplorer = false;
  // The replaced list has been shown now; the next batch must not start it over.
  FolderOpenPending = false;
  viewer::ResumeReaderAsks();
}

int32_t ReceivePathFromInstance(const std::string& path, const platform::StartIdentity& sender) {
  // Left out before it could end the later start's list of pictures.
  if (BeganBeforeTheLastStart(sender)) return kAnswer;
  // The pictures another copy (or the start) queued are another document: shown now, before this
  // copy's paths begin their own list.
  if (tk::FormOf<frmResources>().timerVerImagEncoladas.Enabled() &&
      sender != QueuedSender.value_or(platform::OwnStart()))
    ShowQueuedImages();
  QueuedSender = sender;
  modMainStart::OpenedFromExplorer = true;
  OpenStartPath(path, mainwindow::GetSavedPage(path), sender);
  // A queued open clears the flag itself when the queue timer shows it.
  if (!tk::FormOf<frmResources>().timerVerImagEncoladas.Enabled()) modMainStart::OpenedFromExplorer = false;
  return kAnswer;
}

bool ListenAsViewer() {
  return modEnqueueFromExplorer::ListenForHandOffs(
      [](const std::string& path, const platform::StartIdentity& sender) { ReceivePathFromInstance(path, sender); });
}

}  // namespace app
