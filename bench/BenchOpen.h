#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "BenchDialogs.h"
#include "app/ResourceTimers.h"
#include "app/modMainStartOpen.h"
#include "app/modMainStartSteps.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modUn7Zip.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/Folders.h"
#include "platform/programs/Programs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

// A run of the viewer's opening without a window, for the tools that open a path as the viewer
// opens the path of its command line. Nobody answers its dialogs, and it has a work folder of its
// own, so it never takes the hand-off from a viewer the user has open.
namespace benchopen {

class ViewerRun {
 public:
  ViewerRun()
      : work_(modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true)) {
    if (!work_.empty()) setenv("XDG_RUNTIME_DIR", work_.c_str(), 1);
    tk::SetDialogService(&nobody_);
    tk::SetModalHost(&nobody_);
    AppLanguage.Init();
    AppLanguage.SetLanguageSelected(0);
    ZipMessages::UseProgramServices();
    // The outside programs the viewer's start finds (7zz for what the library cannot unpack).
    app::FindOutsidePrograms(modMainStart::AppConfig, platform::ProgramFolder(), platform::FindProgramInPath);
    tk::Load(tk::FormOf<frmResources>());
    // The image queue's tick among them, as the viewer's start sets them.
    app::BindResourceTimers(tk::FormOf<frmResources>());
  }
  ~ViewerRun() {
    tk::DestroyAllForms();
    if (!work_.empty()) modManageFiles::DeleteFolderTree(work_, true);
    // The viewer deletes an unpacked 7z or tar comic when it closes.
    if (!modUn7Zip::Temp7ZipFolder.empty()) modManageFiles::DeleteFolderTree(modUn7Zip::Temp7ZipFolder, true);
  }
  ViewerRun(const ViewerRun&) = delete;
  ViewerRun& operator=(const ViewerRun&) = delete;

  // Opens the path through OpenPath (by default as the command line's, whose pictures wait in the
  // queue for more paths): true when its pages fill the page list.
  bool Open(const std::string& path, int32_t source = modMainStart::kMorePathsMayFollow) {
    frmResources& resources = tk::FormOf<frmResources>();
    app::OpenPath(path, false, true, source, 1, false);
    // Pictures wait in the queue until no other path follows.
    for (int64_t waited = 0; resources.timerVerImagEncoladas.Enabled() && waited < kQueueBoundMs; waited += 50)
      tk::WaitForEvents(50);
    return modMainStart::OpenMode != modMainStart::OpenModes::Nothing && modMainStart::FileList().ListCount() > 0;
  }

 private:
  // The longest the image queue may take to show its list.
  static constexpr int64_t kQueueBoundMs = 10000;

  std::string work_;
  benchdialogs::NobodyThere nobody_;
};

}  // namespace benchopen
