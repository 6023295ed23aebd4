// The extract command: through the extract dialog, or at once into the last extraction folder;
// then the progress window runs the job.
#include <algorithm>
#include <string>

#include "containers/ZipProgramMessages.h"
#include "containers/jobs/ExtractNames.h"
#include "containers/jobs/frmExtract.h"
#include "containers/jobs/frmProgressExtract.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "mainwindow/CommandFrame.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

namespace jobs = modProcessProgress;

bool IsFolder(const std::string& path) {
  return modManageFiles::PathExists(path) && !modManageFiles::IsExistingFile(path);
}

// The shown page or pair, or the page the preview names, replacing what is there; the window
// closes by itself. False when the folder cannot be had.
bool StoreQuickExtractJob(frmMain& main) {
  const std::string& folder = modMainStart::Setting(cfg::kExtractFolderSlot);
  if (!IsFolder(folder)) modMainStart::MakeFolderPath(folder);
  if (!IsFolder(folder)) {
    modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMMSGBOX_NOPAGES2"), tk::vbExclamation,
                                 AppLanguage.GetString("ERROR"));
    return false;
  }
  modMainStart::ExtractDestFolder = folder;
  modMainStart::ExtractOverwrite = true;
  tk::ListBox& pages = tk::FormOf<frmResources>().ListFilesToLoad;
  const auto [shown, second] = modMainStart::CurrentPage;
  const jobs::PreviewExtractRequest& preview = jobs::PreviewExtractPages;
  if (second != -1 && main.menuDoublePage.Checked() && !preview.fromPreview) {
    // A pair may be recorded in reading order; the job runs upwards.
    jobs::SetExtractJob(pages, std::min(shown, second), std::max(shown, second), true);
  } else {
    const int16_t page = preview.fromPreview ? preview.page : shown;
    jobs::SetExtractJob(pages, page, page, true);
  }
  return true;
}

}  // namespace

void frmMain::menuExtraerACarpeta_Click() {
  RunExtractCommand(false);
}

// The slideshow stops for the whole command and starts again after it.
void frmMain::RunExtractCommand(bool direct) {
  mainwindow::CommandFrame frame(*this, {.stopSlideshow = true});
  jobs::JobPageView = jobs::JobViewOf(Settings());
  if (direct) {
    if (!StoreQuickExtractJob(*this)) return;
  } else {
    frame.ShowWindow(mainwindow::ShowModal<frmExtract>);
  }
  if (jobs::ExtractJobPending) frame.ShowWindow(mainwindow::ShowModal<frmProgressExtract>);
  MarginItemsFollowSetting();
}
