#include "viewer/modStartViewing.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "containers/modMultiThreadingExtract.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "core/modShortcutKeys.h"
#include "imaging/PageFilterArguments.h"
#include "language/CLanguage.h"
#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Forms.h"
#include "ui/ToolbarLayout.h"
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

using modMainStart::OpenMode;
using enum ui::MainMenuItem;
using enum ui::ToolbarButton;

constexpr int32_t kLearnBudgetMs = 1200;
constexpr int32_t kLearnBudgetNextPrevMs = 700;
constexpr float kFirstListPause = 0.5f;
constexpr std::string_view kWorkFolderPrefix = "PMTEMP";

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

void ResetDocumentState(PageWindow& main, int32_t pageCount) {
  tk::TimerControl& cover = tk::FormOf<frmResources>().tmrUpdateDesktopCover;
  cover.SetEnabled(false);
  cover.SetEnabled(true);
  modMainStart::VideoPageDurations.assign(1, 0.0);
  modMainStart::PresentationRunning[0] = false;
  SpreadPageTimes(pageCount);
  modMainStart::PresentationFlags[1] = false;
  main.ItemOf(menuDoublePage).SetEnabled(true);
  main.ToolbarButtonOf(cmdDoublePage).SetEnabled(true);
  if (main.ItemOf(menuDoublePage).Checked()) main.ToolbarButtonOf(cmdDoublePagePairs).SetEnabled(true);
  main.ItemOf(menuSelecIntervaloAutoShow).SetEnabled(true);
}

// The work folders of a PDF or a video being replaced; a value naming anything else stays.
void DeleteWorkFolders() {
  const std::string systemTemp = modManageFiles::GetSystemTempFolder();
  for (const std::string* folder : {&modMainStart::PdfTempFolder, &modMainStart::VideoFramesFolder}) {
    if (IsDisposableWorkFolder(*folder, systemTemp, modMainStart::TempFolder))
      modManageFiles::DeleteFolderTree(*folder, false);
  }
}

void LeaveSlideshowAndShowPanel(PageWindow& main) {
  if (main.ItemOf(menuAutoShow).Checked()) main.ClickItem(menuAutoShow);
  if (main.ItemOf(mnuInitFullScreen).Checked() && !main.ItemOf(MenuFullScreen).Checked() && !FirstListShown)
    main.menuFullScreen_Click();
  main.FP_CargarListBox();
  if (main.ItemOf(menuVerLista).Checked() && !main.ListPanelShown() && !main.FullScreenMode()) main.FP_Mostrar();
}

void ApplyDocumentOptions(PageWindow& main) {
  main.ItemOf(menuBookMark)
      .SetEnabled(OpenMode != modMainStart::OpenModes::Images && OpenMode != modMainStart::OpenModes::Video);
  main.UpdateMenuReduceMargin();
  if (modMainStart::NormalColourSuspended) modMainStart::SuspendNormalColour();
  const bool comic = modVisualFunctions::IsComicArchiveOpen();
  if (cfg::Flag(cfg::kNormColorSlot) && cfg::Flag(cfg::kNormOnlyComicsSlot)) {
    main.ItemOf(mnuNormColor).SetChecked(comic);
    main.LightButton(main.ToolbarButtonOf(cmdFilter), comic);
  }
  main.LightButton(main.ToolbarButtonOf(CmdReduceMargin),
                   main.ItemOf(mnuReduceMarginOnlyCb).Checked() ? comic : main.ItemOf(mnuReduceMargin).Checked());
}

// The view a new document opens in; a second document keeps the view the reader chose.
void ApplyDefaultViewMode(PageWindow& main) {
  std::array<tk::Menu*, 5> modes = {&main.ItemOf(MenuVerAncho), &main.ItemOf(menuVerAmbos), &main.ItemOf(MenuVista100),
                                    &main.ItemOf(MenuVerAlto), &main.ItemOf(MenuVerSalto)};
  const bool anyChecked = std::any_of(modes.begin(), modes.end(), [](tk::Menu* item) { return item->Checked(); });
  if (anyChecked && FirstListShown) return;
  for (tk::Menu* item : modes) item->SetChecked(false);
  for (tk::Control* button :
       {&main.ToolbarButtonOf(cmdAjustar), &main.ToolbarButtonOf(cmdAjustarAmbos), &main.ToolbarButtonOf(cmd100)})
    main.LightButton(*button, false);
  if (OpenMode != modMainStart::OpenModes::Archive && OpenMode != modMainStart::OpenModes::Pdf) {
    main.LightButton(main.ToolbarButtonOf(cmdAjustarAmbos), true);
    main.ItemOf(menuVerAmbos).SetChecked(true);
    return;
  }
  if (cfg::Is(cfg::kDefaultViewSlot, 0)) {
    main.LightButton(main.ToolbarButtonOf(cmdAjustar), true);
    main.ItemOf(MenuVerAncho).SetChecked(true);
  } else if (cfg::Is(cfg::kDefaultViewSlot, 1)) {
    main.LightButton(main.ToolbarButtonOf(cmdAjustarAmbos), true);
    main.ItemOf(menuVerAmbos).SetChecked(true);
  } else if (cfg::Is(cfg::kDefaultViewSlot, 2)) {
    main.ItemOf(MenuVerAlto).SetChecked(true);
  } else if (cfg::Is(cfg::kDefaultViewSlot, 3)) {
    main.LightButton(main.ToolbarButtonOf(cmd100), true);
    main.ItemOf(MenuVista100).SetChecked(true);
  } else if (cfg::Is(cfg::kDefaultViewSlot, 4)) {
    main.ItemOf(MenuVerSalto).SetChecked(true);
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

void EnableDocumentCommands(PageWindow& main) {
  if (main.ItemOf(menuDoublePage).Checked()) main.ItemOf(menuDoublePageChangePairs).SetEnabled(true);
  for (tk::Menu* item : {&main.ItemOf(MenuSiguiente),
                         &main.ItemOf(MenuAumentar),
                         &main.ItemOf(MenuReducir),
                         &main.ItemOf(MenuPagina),
                         &main.ItemOf(MenuVerAncho),
                         &main.ItemOf(MenuVista100),
                         &main.ItemOf(menuAutoShow),
                         &main.ItemOf(mnuAutoOcultarBarra),
                         &main.ItemOf(menuCrearComprimido),
                         &main.ItemOf(menuCrearVideo),
                         &main.ItemOf(menuImprimir),
                         &main.ItemOf(MenuVerAlto),
                         &main.ItemOf(menuVerAmbos),
                         &main.ItemOf(mnuCopiarPortapapeles),
                         &main.ItemOf(mnuPopupCopyClipboard),
                         &main.ItemOf(mnuCopiarPortapapelesASCII),
                         &main.ItemOf(mnuPopUpCopiarPortapapelesASCII),
                         &main.ItemOf(menuGirarAntihorario),
                         &main.ItemOf(menuGirarHorario),
                         &main.ItemOf(menuExtraerACarpeta),
                         &main.ItemOf(menuSetDesktop),
                         &main.ItemOf(MenuFullScreen),
                         &main.ItemOf(mnuLupaActivate),
                         &main.ItemOf(mnuPreviews)}) {
    item->SetEnabled(true);
  }
  // Only ever enabled here: the line-jump fit may still be on from before its setting was cleared.
  if (cfg::Flag(cfg::kLineJumpMeasureSlot)) main.ItemOf(MenuVerSalto).SetEnabled(true);

  const bool archive = OpenMode == modMainStart::OpenModes::Archive;
  main.ItemOf(mnuNextCBFile).SetEnabled(archive);
  main.ItemOf(mnuPrevCBFile).SetEnabled(archive);
  main.ItemOf(menuFileInfo).SetEnabled(archive && modVisualFunctions::IsComicArchiveOpen());
  const bool images = OpenMode == modMainStart::OpenModes::Images;
  for (tk::Menu* item : {&main.ItemOf(menuListFPAddImage), &main.ItemOf(menuListFPRenameImage),
                         &main.ItemOf(menuListFPRenameImageAll), &main.ItemOf(menuListFPBorrarDelDisco)}) {
    item->SetEnabled(images);
  }
  tk::Menu& openImage = main.ItemOf(MenuUnaImagen);
  openImage.SetVisible(false);
  openImage.SetCaption(AppLanguage.GetString(images ? "FRM1_MENULISTFPADDIMAGE" : "FRM1_MENU_OPENIMAGE") + "\t" +
                       modShortcutKeys::ShortcutToText(
                           modMainStart::Setting(modShortcutKeys::ModifierSlot(modShortcutKeys::kOpenImageRow)),
                           modMainStart::Setting(modShortcutKeys::KeySlot(modShortcutKeys::kOpenImageRow)), false));
  openImage.SetVisible(true);
}

// True for the first list of the run, which brings the toolbar in.
bool PrepareToolbar(PageWindow& main) {
  if (FirstListShown) {
    ui::ResizeToolbarFrame(main.Toolbar(), false, false);
    return false;
  }
  ui::ScaleToolbarButtons(main.Toolbar());
  main.ToolbarFrame().SetVisible(true);
  FirstListShown = true;
  return true;
}

}  // namespace

bool IsDisposableWorkFolder(const std::string& folder, const std::string& systemTemp, const std::string& runFolder) {
  const std::string path = platform::WithoutTrailingSlashes(folder);
  const std::string name = modManageFiles::GetFileName(path);
  if (path.empty() || modManageFiles::GetFolderPart(path) != systemTemp) return false;
  if (name.size() <= kWorkFolderPrefix.size() || !name.starts_with(kWorkFolderPrefix)) return false;
  return runFolder.empty() || path != platform::WithoutTrailingSlashes(runFolder);
}

void StartViewingList(int16_t a_iStartPage, bool a_bNoReadAhead) {
  PageWindow* main = AttachedPageWindow();
  if (main == nullptr) return;
  ViewerHooks& hooks = CurrentViewerHooks();
  const int32_t pageCount = modMainStart::FileList().ListCount();

  const int pointer = main->MainForm().MousePointer();
  bool firstList = false;
  {
    // Showing the panel and learning the page ratio let events run: a page command that comes
    // meanwhile finds a show in progress and does nothing, since the cache slots may not be bound
    // yet and CurrentPage still counts in the old list.
    const ShowsHeldBack listNotReady;
    ResetDocumentState(*main, pageCount);
    main->MainForm().SetMousePointer(tk::vbHourglass);
    ZoomBusy = false;
    SavedScrollPos = {0, 0};
    DeleteWorkFolders();
    LeaveSlideshowAndShowPanel(*main);
    ApplyDocumentOptions(*main);
    ApplyDefaultViewMode(*main);
    PrepareCacheSlots();
    EnableDocumentCommands(*main);
    firstList = PrepareToolbar(*main);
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
    if (PageWindow* window = AttachedPageWindow()) window->MeterfrmControles();
  }
  if (hooks.PrintSettingsSaved()) hooks.ResetPrintRange();
  // The show and the waits let events run; the window may have gone meanwhile.
  main = AttachedPageWindow();
  if (main == nullptr) return;
  if (tk::Form& window = main->MainForm(); window.MousePointer() == tk::vbHourglass) window.SetMousePointer(pointer);
}

}  // namespace viewer
