// open-comic PATH: opens PATH through OpenPath as the viewer opens the path of its command line,
// without showing a window, and prints the page count, then one page name per line in the page
// list's order. Exits 0 when pages were listed; 1 otherwise, with the messages the viewer would
// have shown on standard error; 2 for a wrong command line. Questions take their default
// answer and password windows are closed unanswered, so it never waits for a person.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchDialogs.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modUn7Zip.h"
#include "core/modMainStart.h"
#include "core/modMainStartOpen.h"
#include "core/modMainStartState.h"
#include "core/modMainStartSteps.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/Folders.h"
#include "platform/programs/Programs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

using benchdialogs::NobodyThere;

// The longest the image queue may take to show its list.
constexpr int64_t kQueueBoundMs = 10000;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: open-comic PATH\n");
    return 2;
  }
  // A run of its own: it must not take the hand-off from a viewer the user has open.
  const std::string work = modMainStart::TempFolder = modManageFiles::CreateTempFolder("PMTEMP", true);
  if (!work.empty()) setenv("XDG_RUNTIME_DIR", work.c_str(), 1);

  NobodyThere nobody;
  tk::SetDialogService(&nobody);
  tk::SetModalHost(&nobody);
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  ZipMessages::UseProgramServices();
  // The outside programs the viewer's start finds (7zz for what the library cannot unpack).
  modMainStart::FindOutsidePrograms(modMainStart::AppConfig, platform::ProgramFolder(), platform::FindProgramInPath);
  frmResources& resources = tk::FormOf<frmResources>();
  tk::Load(resources);

  modMainStart::OpenPath(argv[1], false, true, modMainStart::kMorePathsMayFollow, 1, false);
  // Pictures wait in the queue until no other path follows.
  for (int64_t waited = 0; resources.timerVerImagEncoladas.Enabled() && waited < kQueueBoundMs; waited += 50)
    tk::WaitForEvents(50);

  modMainStart::IFileList& pages = modMainStart::FileList();
  const bool listed = modMainStart::OpenMode != -1 && pages.ListCount() > 0;
  if (listed) {
    std::printf("%d\n", pages.ListCount());
    for (int32_t i = 0; i < pages.ListCount(); ++i) std::printf("%s\n", pages.List(i).c_str());
  }
  std::fflush(stdout);
  tk::DestroyAllForms();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  // The viewer deletes the unpacked 7z or tar archive when it closes.
  if (!modUn7Zip::Temp7ZipFolder.empty()) modManageFiles::DeleteFolderTree(modUn7Zip::Temp7ZipFolder, true);
  return listed ? 0 : 1;
}
