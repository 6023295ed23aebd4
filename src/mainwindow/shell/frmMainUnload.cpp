// The main window's unload: it stores what the next start needs, cleans up after the run and ends
// the program. It is never cancelled, and a step that fails does not keep the next from running.
// When the display goes, the steps that need no window run alone (EndWithoutDisplay).
#include <functional>
#include <vector>

#include "containers/modMultiThreadingExtract.h"
#include "containers/modUn7Zip.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenerHooks.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "exports/modSetDesktop.h"
#include "imaging/modConvertToASCII.h"
#include "imaging/modXLibrary.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/input/modEnqueueFromExplorerMainWindow.h"
#include "mainwindow/shell/ClosingCleanup.h"
#include "mainwindow/shell/ClosingRules.h"
#include "mainwindow/shell/EndWithoutDisplay.h"
#include "platform/Folders.h"
#include "platform/ProcessRunner.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/FirstWindow.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modEnqueueFromExplorerWindows.h"
#include "ui/modEscuchaba.h"
#include "ui/modSetIcon.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modReadAhead.h"

namespace {

void Store(const mainwindow::SettingTexts& texts) {
  for (const auto& [slot, text] : texts) modMainStart::AppConfig.ChangeSetting(slot, text);
}

void StoreWindowState(const frmMain& main) {
  mainwindow::ClosingWindow window;
  window.visible = main.Visible();
  window.minimised = main.WindowState() == tk::vbMinimized;
  window.maximised = main.WindowState() == tk::vbMaximized;
  window.fullScreen = main.m_bFullScreen;
  window.switchingFullScreen = main.m_bPasandoAFullScreen;
  window.left = main.Left();
  window.top = main.Top();
  window.width = main.Width();
  window.height = main.Height();
  Store(mainwindow::WindowStateToStore(window, modMainStart::Setting(cfg::kMaximisedSlot)));
}

void StoreDocument() {
  const modMainStart::IFileList& list = modMainStart::FileList();
  Store(mainwindow::DocumentToStore(modMainStart::OpenMode, list.ListCount(), modMainStart::CurrentPage, list.Tag(),
                                    modMainStart::SourceDocumentPath));
}

// The run's counters are added to the file's own lines in the writer's locked merge, which also
// writes everything else changed; it writes even before the writer's first tick.
void WriteSettingsWithStatistics() {
  modMainStart::AppConfig.ConfigChanged = true;
  tk::FormOf<frmResources>().tmrReWriteCfg_Timer(mainwindow::StatisticsStep(modMainStart::CurrentSessionCounts()));
}

// The window's procedure first, then the picture boxes'.
void UnhookWindows(frmMain& main) {
  using modEnqueueFromExplorer::UnhookWindow;
  mainwindow::UnhookMainWindow(main.hWnd());
  UnhookWindow(main.pctImageVisible.hWnd(), main.m_lpPrevWndProcpctImageVisible);
  UnhookWindow(main.ImageVisible.hWnd(), main.m_lpPrevWndProcImageVisible);
  UnhookWindow(main.ImageLupa.hWnd(), main.m_lpPrevWndProcImageLupa);
  UnhookWindow(main.pctLupa.hWnd(), main.m_lpPrevWndProcpctLupa);
}

void CleanRunFolder() {
  mainwindow::CleanRunFolder(modMainStart::TempFolder, modManageFiles::MadeTempFolder(modManageFiles::WorkFolder::Run));
}

void DeleteWorkFolders() {
  modUn7Zip::EndRun();
  // The manager's window may still be open (the display gone): its unload would delete the preview.
  mainwindow::DeleteWorkFolders(
      {modMainStart::PdfTempFolder, modMainStart::VideoFramesFolder, modUn7Zip::Temp7ZipFolder,
       mainwindow::AlternatingFoldersMade(), modManageFiles::MadeTempFolder(modManageFiles::WorkFolder::Preview)},
      modManageFiles::GetSystemTempFolder(), modMainStart::TempFolder);
}

// The running program's own file (the program folder may be set elsewhere), without arguments
// and minimised; the new copy starts while this one ends.
void RestartProgram() {
  platform::AskNextStartMinimised();
  platform::ProcessRequest request;
  request.program = platform::RunningProgramFile();
  platform::CurrentProcessRunner().StartDetached(request);
}

// A step of the closing, and whether it is also done when the display has gone: what the next
// start needs and the clean-up after the run, never what shows, asks or touches a window.
struct ClosingStep {
  std::function<void()> run;
  bool withoutDisplay = false;
};
constexpr bool kWithoutDisplay = true;

std::vector<ClosingStep> CleanUpSteps() {
  return {{CleanRunFolder, kWithoutDisplay},
          {modMultiThreadingExtract::EndBackgroundExtraction, kWithoutDisplay},
          {DeleteWorkFolders, kWithoutDisplay}};
}

std::vector<ClosingStep> ClosingSteps(frmMain& main) {
  std::vector<ClosingStep> steps;
  // After an import or reset of the settings, the file stays exactly as imported.
  if (!main.m_ExitAfterImportCfg) {
    steps.push_back({[&main] { modEnqueueFromExplorer::ClearActiveWindowHandle(main.hWnd()); }, kWithoutDisplay});
    steps.push_back({[&main] { StoreWindowState(main); }, kWithoutDisplay});
    steps.push_back({StoreDocument, kWithoutDisplay});
    steps.push_back({WriteSettingsWithStatistics, kWithoutDisplay});
  }
  if (!main.m_ExitAfterImportPos)
    steps.push_back({[] { core::CurrentOpenerHooks().SavePagePosition(); }, kWithoutDisplay});
  if (!main.m_ExitAfterImportRat) steps.push_back({[] { core::CurrentOpenerHooks().CheckAskRating(); }});
  steps.push_back({[] { modSetDesktop::UpdateAutoWallpaper(false, true); }});
  steps.push_back({modXLibrary::StopGdiPlus});
  steps.push_back({[&main] { UnhookWindows(main); }});
  steps.push_back({[] { modEscuchaba::PauseForModalDialog(false); }});
  for (ClosingStep& step : CleanUpSteps()) steps.push_back(std::move(step));
  steps.push_back({[&main] { modSetIcon::DestroyIcons(main.m_hBigIcon, main.m_hSmallIcon); }});
  if (main.m_ExitAfterImportCfg || main.m_ExitAfterImportRat || main.m_ExitAfterImportPos)
    steps.push_back({RestartProgram});
  steps.push_back({modConvertToASCII::UnloadASCIILibrary});
  return steps;
}

}  // namespace

// Each step runs once: the display may go while a step waits (the rating question), and the end
// that follows goes on from the next step rather than adding the run's counters twice.
void frmMain::RunClosingSteps(bool withoutDisplay) {
  const std::vector<ClosingStep> steps = ClosingSteps(*this);
  while (m_ClosingStepsBegun < steps.size()) {
    const ClosingStep& step = steps[m_ClosingStepsBegun++];
    if (step.withoutDisplay || !withoutDisplay) core::RunSkipping(step.run);
  }
}

void frmMain::Form_Unload(int& Cancel) {
  // A show or an opening under way gives up first, as at the program's end: the window closes once
  // it has ended, never from inside it.
  if (viewer::KeepWhileShowing(viewer::AskKind::Exit, [this] { tk::Unload(*this); })) {
    Cancel = 1;
    return;
  }
  RemoveInputGate();
  // Nothing read late may leave a work folder behind the clean-up below, nor come in to the page
  // cache, whose pictures go with the resource window.
  modManageFiles::SetWorkFoldersClosed(true);
  viewer::CancelReadAhead();
  // What the reader asked of this window is not done once it goes.
  viewer::DropReaderAsks();
  RunClosingSteps(false);
  if (viewer::AttachedPageWindow() == this) viewer::AttachPageWindow(nullptr);
  tk::EndProgram(0);
}

namespace mainwindow {

void EndWithoutDisplay() {
  modManageFiles::SetWorkFoldersClosed(true);
  if (frmMain* main = LoadedMainWindow()) {
    main->RunClosingSteps(true);
    return;
  }
  for (const ClosingStep& step : CleanUpSteps()) core::RunSkipping(step.run);
}

}  // namespace mainwindow
