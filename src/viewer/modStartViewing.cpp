#include "viewer/modStartViewing.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "containers/modMultiThreadingExtract.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/Folders.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"
#include "viewer/PageWindow.h"
#include "viewer/ViewerHooks.h"
#include "viewer/modDoublePages.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

constexpr int32_t kLearnBudgetMs = 1200;
constexpr int32_t kLearnBudgetNextPrevMs = 700;
constexpr float kFirstListPause = 0.5f;

uint64_t listsStarted = 0;

// Every page gets the time page 1 had; a list of no pages keeps that first time for the next one.
void SpreadPageTimes(int32_t pageCount) {
  using modMainStart::PageShowTimes;
  double seconds = modMainStart::kDefaultPageSeconds;
  if (PageShowTimes.size() > 1) {
    seconds = PageShowTimes[1];
  } else if (const std::optional<double> setting =
                 modMainStart::NumberOf(modMainStart::Setting(cfg::kSlideshowIntervalSlot))) {
    seconds = *setting;
  }
  PageShowTimes.assign(static_cast<size_t>(std::max<int32_t>(pageCount, 1)) + 1, seconds);
  PageShowTimes[0] = 0;
}

void ResetDocumentState(int32_t pageCount) {
  tk::TimerControl& cover = tk::FormOf<frmResources>().tmrUpdateDesktopCover;
  cover.SetEnabled(false);
  cover.SetEnabled(true);
  modMainStart::VideoPageDurations.assign(1, 0.0);
  modMainStart::PresentationRunning[0] = false;
  SpreadPageTimes(pageCount);
  modMainStart::PresentationFlags[1] = false;
}

// The work folders of a PDF or a video being replaced; a value naming anything else stays.
void DeleteWorkFolders() {
  const std::string systemTemp = modManageFiles::GetSystemTempFolder();
  for (const std::string* folder : {&modMainStart::PdfTempFolder, &modMainStart::VideoFramesFolder}) {
    if (IsDisposableWorkFolder(*folder, systemTemp, modMainStart::TempFolder))
      modManageFiles::DeleteFolderTree(*folder, false);
  }
}

// The first list binds the slots to their surfaces; later lists empty them, after the pages the
// old list was still reading ahead have been dropped.
void PrepareCacheSlots() {
  CancelReadAhead();
  for (size_t i = 0; i < PageCacheSlots.size(); ++i) {
    if (FirstListShown)
      PageCacheSlots[i].Reset();
    else
      PageCacheSlots[i].Init(static_cast<int16_t>(i + 1));
  }
  CurrentPageRotation = {PageRotation::None, PageRotation::None};
  modMainStart::CurrentPage = {-1, -1};
}

// The window does its part at `step`, told whether this is the run's first list as it stands now.
void TellWindow(PageWindow& main, ListStart::Step step) {
  main.StartList({.step = step, .firstList = !FirstListShown});
}

}  // namespace

bool IsDisposableWorkFolder(const std::string& folder, const std::string& systemTemp, const std::string& runFolder) {
  const std::string path = platform::WithoutTrailingSlashes(folder);
  const std::string name = modManageFiles::GetFileName(path);
  if (path.empty() || modManageFiles::GetFolderPart(path) != systemTemp) return false;
  if (!modManageFiles::IsOwnWorkFolderName(name)) return false;
  return runFolder.empty() || path != platform::WithoutTrailingSlashes(runFolder);
}

void StartViewingList(int16_t a_iStartPage, bool a_bNoReadAhead) {
  PageWindow* main = AttachedPageWindow();
  if (main == nullptr) return;
  ++listsStarted;
  ViewerHooks& hooks = CurrentViewerHooks();
  const int32_t pageCount = modMainStart::FileList().ListCount();

  const int pointer = main->MainForm().MousePointer();
  bool firstList = false;
  {
    // Showing the panel and learning the page ratio let events run: a page command that comes
    // meanwhile finds a show in progress and does nothing, since the cache slots may not be bound
    // yet and CurrentPage still counts in the old list.
    const ShowsHeldBack listNotReady;
    ResetDocumentState(pageCount);
    TellWindow(*main, ListStart::Step::Reset);
    main->MainForm().SetMousePointer(tk::vbHourglass);
    ZoomBusy = false;
    SavedScrollPos = {0, 0};
    DeleteWorkFolders();
    TellWindow(*main, ListStart::Step::Prepare);
    PrepareCacheSlots();
    firstList = !FirstListShown;
    TellWindow(*main, ListStart::Step::Commands);
    FirstListShown = true;
    modMultiThreadingExtract::StartBackgroundExtraction(a_iStartPage, modMainStart::FileList().Tag());
    if (const ViewSettings settings = main->Settings(); settings.doublePage)
      LearnSinglePageRatio(true, modMainStart::OpenedByNextPrevFile ? kLearnBudgetNextPrevMs : kLearnBudgetMs,
                           a_iStartPage, settings);
    modMainStart::SinglePageMarks.clear();
  }

  const int16_t page = a_iStartPage > modMainStart::FileList().ListCount() || a_iStartPage < 1 ? 1 : a_iStartPage;
  ShowPage(page, {.a_bNoLookBehind = true, .a_bNoReadAhead = a_bNoReadAhead});
  if (firstList) {
    ui::WaitSeconds(kFirstListPause);
    // The wait lets events run; the window may have gone meanwhile.
    if (PageWindow* window = AttachedPageWindow())
      window->StartList({.step = ListStart::Step::FirstShowOver, .firstList = true});
  }
  if (hooks.PrintSettingsSaved()) hooks.ResetPrintRange();
  // The show and the waits let events run; the window may have gone meanwhile.
  main = AttachedPageWindow();
  if (main == nullptr) return;
  if (tk::Form& window = main->MainForm(); window.MousePointer() == tk::vbHourglass) window.SetMousePointer(pointer);
}

uint64_t ListsStarted() {
  return listsStarted;
}

}  // namespace viewer
