// first-page PATH [RUNS] [double]: opens PATH in the shown main window (offscreen unless a display
// is set) through OpenPath, as the open command does, and prints the best of RUNS (5) times from
// the call to the start page on screen, in milliseconds. A first opening goes before the timed
// ones, so they are later lists: the first list's one-time work (the toolbar's sizing, its half-
// second pause before the toolbar slides away) is not counted. With "double" the window shows
// double pages with spread detection on, and the best time of the learning pass alone follows.
// Exits 1 when the start page was not shown, 2 for a wrong command line.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchDialogs.h"
#include "BenchShownWindow.h"
#include "app/modMainStartOpen.h"
#include "containers/ZipProgramMessages.h"
#include "core/ConfigSlotNames.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/modXLibrary.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/modDoublePages.h"

namespace {

using benchshown::BestMs;

void Open(const std::string& path) {
  app::OpenPath(path, false, false, 0, 1, false);
}

frmMain& ShowMainWindow(bool doublePages) {
  frmMain& main = benchshown::ShowMainWindow();
  main.menuDoublePage.SetChecked(doublePages);
  modMainStart::AppConfig.Slot(cfg::kSpreadDetectionSlot).assign(1, doublePages ? '1' : '0');
  tk::DoEvents();
  return main;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: first-page PATH [RUNS] [double]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const bool doublePages = argc > 3 && std::string(argv[3]) == "double";
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // A run of its own: it must not take the hand-off from a viewer the user has open.
  const std::string work = modMainStart::TempFolder =
      modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  if (!work.empty()) setenv("XDG_RUNTIME_DIR", work.c_str(), 1);
  QApplication app(argc, argv);

  benchdialogs::NobodyThere nobody;
  tk::SetDialogService(&nobody);
  tk::SetModalHost(&nobody);
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  ZipMessages::UseProgramServices();
  modXLibrary::StartGdiPlus();
  ShowMainWindow(doublePages);

  Open(path);
  const double openMs = BestMs(runs, [&] { Open(path); });
  const bool shown = modMainStart::CurrentPage[0] == 1;
  std::printf("open %.1f ms\n", openMs);
  if (doublePages)
    std::printf("learning %.1f ms\n", BestMs(runs, [] { viewer::LearnSinglePageRatio(true, 1200, 1, {}); }));
  std::fflush(stdout);
  if (!shown) std::fprintf(stderr, "the start page was not shown\n");

  tk::DestroyAllForms();
  modXLibrary::StopGdiPlus();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  return shown ? 0 : 1;
}
