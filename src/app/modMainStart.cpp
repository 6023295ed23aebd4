#include "app/modMainStart.h"

#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "app/ProgramJobRunners.h"
#include "app/ResourceTimers.h"
#include "app/modEnqueueFromExplorerReceiver.h"
#include "app/modMainStartOpen.h"
#include "app/modMainStartReminder.h"
#include "app/modMainStartSteps.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modArchiveNames.h"
#include "containers/modExtractionWorker.h"
#include "containers/modPasswords.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/HandOffHooks.h"
#include "core/ProgramBuild.h"
#include "core/Steps.h"
#include "core/modArchiveInfo.h"
#include "core/modConfig.h"
#include "core/modConfigValidation.h"
#include "core/modMainStart.h"
#include "core/modMainStartCommandLine.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "core/modShortcutKeys.h"
#include "imaging/modXLibrary.h"
#include "language/CLanguage.h"
#include "mainwindow/commands/PageCommandsShared.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/shell/EndWithoutDisplay.h"
#include "manager/modSearchCache.h"
#include "platform/Clock.h"
#include "platform/EndRequest.h"
#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "platform/instance/InstanceSockets.h"
#include "platform/instance/StartClaim.h"
#include "platform/instance/StartIdentity.h"
#include "platform/programs/Programs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/FirstWindow.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/PresentationPreview.h"
#include "slideshow/modTransitionEffects.h"
#include "ui/MainWindowControls.h"
#include "ui/frmResources.h"
#include "ui/frmsplash1.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modViewerWaits.h"
#include "viewer/modViewerState.h"

namespace app {
namespace {

constexpr const char* kProgramName = "pelmorad";
constexpr const char* kProgramTitle = "Pelmorad";
constexpr int kExitRefused = 2;
constexpr int kExitNoDisplay = 1;  // the display layer has said why

// The receiver may not have stored its handle yet; for anything but an archive the sender waits
// for it a little.
constexpr int kHandleWaits = 10;
constexpr float kHandleWaitSeconds = 0.1f;
// How long a start waits for the copy started just before it to show its window, a loaded
// machine's start included; one that is stopped is not waited for (platform::WaitOnCopy).
constexpr std::chrono::seconds kStartClaimWait{10};

bool IsArchivePath(const std::string& path) {
  return modArchiveNames::IsArchiveExtension(platform::LowerCase1252(modManageFiles::GetExtension(path)));
}

// The program's own answers behind the seams lower folders call up through.
void InstallProgramHooks() {
  InstallMainWindowHooks();
  BindResourceTimers(tk::FormOf<frmResources>());
  slideshow::InstallTransitionEffects();
  slideshow::InstallPresentationPreview();
  InstallProgramJobRunners();
}

std::optional<CopyNotAnswering> NotAnswering(bool stopped, bool tooLong, platform::InstanceId copy) {
  if (!stopped && !tooLong) return std::nullopt;
  return CopyNotAnswering{copy, stopped};
}

// Hands the paths, in order, to the running copy whose handle is stored; how many it took. A
// copy that does not confirm receipt (it died after the test, is closing, is stopped or too slow)
// takes none of the rest, which this process then opens itself; `notAnswering` is set when it did
// not answer.
size_t HandOffPaths(const std::vector<std::string>& paths, std::optional<CopyNotAnswering>& notAnswering) {
  core::WindowHandle receiver = modEnqueueFromExplorer::GetRunningInstanceWindow();
  // A copy that stopped while it held the claim stores no handle.
  if (!IsArchivePath(paths.front()) && !(notAnswering && notAnswering->stopped)) {
    for (int wait = 0; wait < kHandleWaits && receiver == 0; ++wait) {
      ui::WaitSeconds(kHandleWaitSeconds);
      receiver = modEnqueueFromExplorer::GetRunningInstanceWindow();
    }
  }
  size_t taken = 0;
  while (receiver != 0 && taken < paths.size()) {
    const platform::HandOffResult result = modEnqueueFromExplorer::SendPathToInstance(receiver, paths[taken]);
    if (result != platform::HandOffResult::Taken) {
      if (auto copy = NotAnswering(result == platform::HandOffResult::Stopped,
                                   result == platform::HandOffResult::TooLong, platform::ProcessOfWindow(receiver)))
        notAnswering = copy;
      break;
    }
    ++taken;
  }
  return taken;
}

// In words, once this copy's window shows, why it opens what a running copy would have taken.
void SayCopyDidNotAnswer(const CopyNotAnswering& copy) {
  const char* key = copy.stopped ? "FRMMSGBOX_COPYSTOPPED" : "FRMMSGBOX_COPYNOTANSWERING";
  modMainStart::ShowGuardedBox(AppLanguage.GetFilledString(key, {std::to_string(copy.copy)}), tk::vbExclamation);
}

// Steps 6 to 26: the shared state, the settings, the language, the outside programs, the
// remembered passwords and positions, the run's work folder and the picture decoders.
void PrepareViewer() {
  modMainStart::VistaOrLater = true;
  // Its load chooses the common font before the settings are read.
  tk::Load(tk::FormOf<frmResources>());
  modMainStart::SessionStart = platform::CurrentClock().WallTime();
  for (int32_t* count : {&modMainStart::SessionComicsOpened, &modMainStart::SessionPdfsOpened,
                         &modMainStart::SessionFoldersOpened, &modMainStart::SessionImagesPrinted,
                         &modMainStart::SessionImagesExtracted, &modMainStart::SessionComicsCreated}) {
    *count = 0;
  }
  modShortcutKeys::BuildShortcutTables();
  modMainStart::InfoHeaders = modArchiveInfo::kInfoHeaders;
  modConfig::OpenConfigAtStart(modMainStart::AppConfig, modConfig::CurrentConfigFolders());
  AppLanguage.Init();
  // Reads the previous start's time, which the validation below replaces by this one's.
  SelectStartLanguage(modMainStart::AppConfig);
  modMainStart::PresentationFlags[0] = false;
  modMainStart::PresentationRunning = {};
  modMainStart::PaletteMode = 0;
  modMainStart::CreatePresentation = modMainStart::PresentationLoop = modMainStart::InstantScroll = false;
  modMainStart::SmoothScrollDivisor = 2.9;
  modMainStart::TimerStepMs = MeasureTimerStep(platform::CurrentClock());
  // Also cfg::kStartDateSlot (this start), the slideshow interval and the mouse tables.
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, modConfigValidation::CurrentValidationInputs());
  FindOutsidePrograms(modMainStart::AppConfig, platform::ProgramFolder(), platform::FindProgramInPath);
  modConfig::WriteWholeConfig(modMainStart::AppConfig);
  modPasswords::ReadSavedPasswords();
  modSearchCache::LoadPagePositions();
  modMainStart::SearchFilterOn = modMainStart::PresentationMode = modMainStart::AddingToList = false;
  modMainStart::SearchFilterText.clear();
  modMainStart::FilterLibraryState = {0, 0};
  modMainStart::QueuedOpenPath.clear();
  modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, false);
  viewer::ShowingPage = false;
  modXLibrary::StartGdiPlus();
}

StartDocument StartDocumentOf(const std::vector<std::string>& paths) {
  return ChooseStartDocument(paths.empty() ? std::string() : paths.front(), modMainStart::AppConfig,
                             {modManageFiles::PathExists, RepairCommandPath, mainwindow::GetSavedPage});
}

// Step 28 without the splash: the main window, the paths, the receiver's handle and the closing
// steps. The paths after the first open as paths handed over by later copies do. Each step after
// the window opens, starts or asks something new: none is taken once the program's end is asked
// for, and the unload that follows ends the program. A step that fails leaves the next to run.
void ShowMainWindowAndOpen(const StartDocument& document, const std::vector<std::string>& morePaths) {
  modMainStart::SplashInUse = false;
  frmMain& main = ProgramMainWindow();
  main.Show();
  tk::DoEvents();
  // Where comics open in the running copy, this one takes later copies' paths from the start: its
  // first document may take long, and the reader may turn its pages meanwhile.
  const bool receiverFromTheStart = cfg::Flag(cfg::kSameInstanceSlot);
  if (receiverFromTheStart) modEnqueueFromExplorer::StoreActiveWindowHandle(main.hWnd());
  // The copies waiting to start find this one as it will be for them.
  platform::ReleaseStartClaim();
  std::vector<std::function<void()>> steps;
  if (document.path.empty() && cfg::Flag(cfg::kManagerAtStartSlot))
    steps.emplace_back([&main] { main.menuSearch_Click(); });
  if (!document.path.empty())
    steps.emplace_back([&document] { OpenStartPath(document.path, document.page, platform::OwnStart()); });
  for (const std::string& path : morePaths)
    steps.emplace_back([&path] { OpenStartPath(path, mainwindow::GetSavedPage(path), platform::OwnStart()); });
  steps.emplace_back([&main, receiverFromTheStart] {
    if (!receiverFromTheStart && (modMainStart::OpenMode == modMainStart::OpenModes::Nothing ||
                                  modMainStart::OpenMode == modMainStart::OpenModes::Images)) {
      modEnqueueFromExplorer::StoreActiveWindowHandle(main.hWnd());
    }
    tk::DoEvents();
  });
  steps.insert(steps.end(), {AfterStartStep1, ShowNewVersionReminder, AfterStartStep2});
  core::RunUntilTheEnd(steps);
}

void ShowFirstWindow(const StartDocument& document, const std::vector<std::string>& morePaths) {
  if (document.path.empty() && !cfg::Is(cfg::kSplashSlot, 0)) {
    // The main window's load reads it, and the splash shows that window later and runs the
    // closing steps.
    modMainStart::SplashInUse = true;
    tk::FormOf<frmsplash1>().Show();
    return;
  }
  ShowMainWindowAndOpen(document, morePaths);
}

int RunViewer(std::vector<std::string> paths, const std::optional<CopyNotAnswering>& notAnswering) {
  // Asked to end before any window (while the paths were handed over): nothing is done yet that an
  // unload would keep, and opening the display would only start more.
  if (platform::EndRequested()) return 0;
  modMainStart::CommandLine = paths.empty() ? std::string() : paths.front();
  // The display going away under the program ends it with what the unload saves without a window.
  tk::SetDisplayLostProcedure(mainwindow::EndWithoutDisplay);
  if (!platform::OpenDisplay(kProgramName, kProgramTitle)) return kExitNoDisplay;
  // Asked to end while the display opened: no window is made, which would start the display's
  // services (their threads) only now.
  if (platform::EndRequested()) return platform::RunProgramLoop();
  // From now on, until it ends, this copy is the one later copies may hand their paths to.
  ListenAsViewer();
  // On its own thread, before the first document opens (an archive may take long to unpack): what
  // killed runs left goes meanwhile. This run's folders carry a live process id and are new.
  StartTempCleanup();
  {
    // The start lets events run while it opens the first document; what must wait for handlers
    // (the end of the session among them) waits for it too.
    const tk::ProgramCodeRunning start;
    PrepareViewer();
    const StartDocument document = StartDocumentOf(paths);
    if (!paths.empty()) paths.erase(paths.begin());
    ShowFirstWindow(document, paths);
    if (notAnswering && !platform::EndRequested()) SayCopyDidNotAnswer(*notAnswering);
  }
  const int exitCode = platform::RunProgramLoop();
  StopTempCleanup();
  modXLibrary::StopGdiPlus();
  return exitCode;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace

bool StartOrHandOver(std::vector<std::string>& paths, std::optional<CopyNotAnswering>* notAnswering) {
  const platform::StartClaim claim =
      platform::TakeStartClaim(paths.empty() ? std::chrono::seconds(0) : kStartClaimWait);
  if (paths.empty()) return true;
  std::optional<CopyNotAnswering> silent =
      NotAnswering(claim.wait == platform::CopyWait::Stopped, claim.wait == platform::CopyWait::TooLong, claim.holder);
  if (platform::AnotherInstanceRunning())
    paths.erase(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(HandOffPaths(paths, silent)));
  if (notAnswering != nullptr) *notAnswering = silent;
  return !paths.empty();
}

frmMain& ProgramMainWindow() {
  frmMain& main = tk::FormOf<frmMain>();
  ui::SetMainWindow(&main);
  return main;
}

int Main(int argc, char** argv) {
  // Caught before they are let through: a launcher may have left them ignored, and one that came
  // between would be lost for good. From here on a signal ends the viewer cleanly: at once when
  // it came during the hand-off below, else through its unload once its windows run; one that
  // came while the display opens would otherwise end it on the spot.
  platform::CatchEndSignals();
  // Before any thread, the worker's included: the threads made later start from this mask.
  platform::UnblockEndSignals();
  const modMainStart::StartRequest request =
      modMainStart::ParseCommandLine(ArgumentsOf(argc, argv), modManageFiles::CurrentFolder());
  switch (request.role) {
    case modMainStart::StartRole::Help:
      std::cout << modMainStart::UsageText() << std::flush;
      return 0;
    case modMainStart::StartRole::Version:
      std::cout << modMainStart::kVersionText << std::endl;
      return 0;
    case modMainStart::StartRole::Refused:
      std::cerr << modMainStart::RefusedOptionText(request.option) << std::flush;
      return kExitRefused;
    case modMainStart::StartRole::Worker:
      // It has nothing to save: the end's signals end it at once.
      platform::LeaveEndSignalsToTheirDefault();
      // Before any window, setting, language or work folder of a viewer exists.
      return modExtractionWorker::RunWorkerProcess(request.worker);
    case modMainStart::StartRole::Viewer:
      break;
  }
  ZipMessages::UseProgramServices();
  InstallProgramHooks();
  modManageFiles::InitShellFileOperation();
  modMainStart::WorkerMode = modMainStart::OpenedFromExplorer = false;
  std::vector<std::string> paths = request.paths;
  std::optional<CopyNotAnswering> notAnswering;
  if (!StartOrHandOver(paths, &notAnswering)) return 0;
  return RunViewer(std::move(paths), notAnswering);
}

}  // namespace app
