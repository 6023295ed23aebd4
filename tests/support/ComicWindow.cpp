/*
 * Brings up the program's real windows around one comic and takes them down again. Language,
 * settings and hooks are prepared first, then the resource window is loaded, then the main window,
 * and only then is the path opened. The state shared by the two functions is global, so closing
 * needs no handle to what was opened.
 */
#include "support/ComicWindow.h"

#include <filesystem>

#include "app/MainWindowHooks.h"
#include "app/ResourceTimers.h"
#include "app/modMainStartOpen.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modMultiThreadingExtract.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "imaging/modXLibrary.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/MainWindowControls.h"
#include "ui/frmResources.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"

namespace pmtest {

frmMain* OpenComicWindow(const std::string& path, int width, int height) {
  // The background worker is the program built beside this one: a copy of this program would take
  // the worker's arguments for a comic to open, and show its own windows over these.
  std::error_code error;
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "pelmorad";
  // A failed read_symlink gives an empty path, which would leave a bare relative `pelmorad`; the
  // error check keeps that from becoming the worker.
  if (!error && std::filesystem::exists(program, error)) modMultiThreadingExtract::WorkerProgram = program.string();
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);  // English
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"DejaVu Sans", 0.5});
  ZipMessages::UseProgramServices();
  app::InstallMainWindowHooks();
  modXLibrary::StartGdiPlus();
  tk::Load(tk::FormOf<frmResources>());
  app::BindResourceTimers(tk::FormOf<frmResources>());
  frmMain& main = tk::FormOf<frmMain>();
  ui::SetMainWindow(&main);
  tk::Load(main);
  // Sizes are in twips, 15 to a pixel: a width of 800 becomes 12000 plus the frame.
  main.SetWidth(width * 15 + main.FrameWidth());
  main.SetHeight(height * 15 + main.FrameHeight());
  main.Show();
  main.menuVerAmbos.SetChecked(true);
  app::OpenPath(path, false, true, modMainStart::kLastPath, 1, false);
  if (modMainStart::FileList().ListCount() == 0) return nullptr;
  // Slots are indexed from 0 but numbered from 1.
  for (int i = 0; i < viewer::kPageCacheSlotCount; ++i) viewer::PageCacheSlots[i].Init(static_cast<int16_t>(i + 1));
  modMainStart::CurrentPage = {-1, -1};
  return &main;
}

void CloseComicWindow() {
  // Reading ahead stops before the slots are reset, and the slots let go before their window is
  // destroyed.
  viewer::CancelReadAhead();
  viewer::PageCacheSlots = {};
  tk::DestroyAllForms();
  modXLibrary::StopGdiPlus();
}

}  // namespace pmtest
