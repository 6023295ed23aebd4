#include "containers/jobs/modExtractPages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "containers/DocumentReaders.h"
#include "containers/jobs/ExtractNames.h"
#include "containers/jobs/frmProgressExtract.h"
#include "containers/jobs/modProcessProgress.h"
#include "containers/modMultiThreadingExtract.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/modSaveGDIProperties.h"
#include "imaging/modVisualFunctions.h"
#include "platform/EndRequest.h"
#include "platform/Files.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/ListBox.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/frmResources.h"

namespace modExtractPages {
namespace {

using modMainStart::AppConfig;
using modManageFiles::ShellCopyResult;

constexpr int16_t kSevenZipOrTar = 3;

// Deletes the page's files in the work folder when the page is done, however it ends.
class WorkFiles {
 public:
  WorkFiles() = default;
  WorkFiles(const WorkFiles&) = delete;
  WorkFiles& operator=(const WorkFiles&) = delete;
  ~WorkFiles() {
    for (const std::string& path : paths_) modManageFiles::DeleteFileIfExists(path);
  }
  void Add(const std::string& path) { paths_.push_back(path); }

 private:
  std::vector<std::string> paths_;
};

// Decodes the page (filtered when an improvement is active) and writes it in the chosen format
// as the work folder's `target`, whose extension may change; true when it was written. A page
// the loader cannot decode is written as its placeholder.
bool WritePicture(const std::string& pageName, std::string& target, WorkFiles& files) {
  const bool improve = !cfg::Is(cfg::kExtractImprovedSlot, 0) &&
                       modProcessProgress::JobImprovementWanted(modMainStart::FileList().Tag());
  if ((!improve && modMainStart::ExtractImageFormat == 0) || !modMainStart::TempFolderReady()) return false;
  tk::PictureBox& canvas = tk::FormOf<frmResources>().PictureExtraerMejora;
  const std::string path = modMainStart::InTempFolder(target);
  const std::string written = modSaveGDIProperties::ConvertedImageName(path, modMainStart::ExtractImageFormat);
  files.Add(written);
  bool saved = false;
  if (modVisualFunctions::LoadPageImage(canvas, pageName, modMainStart::FileList().Tag(),
                                        modProcessProgress::JobPageLoad(improve))
          .found) {
    saved =
        modSaveGDIProperties::SaveImageConverted(canvas, path, modSaveGDIProperties::ExifSourceOfPage(pageName), false,
                                                 modMainStart::ExtractImageFormat) == modSaveGDIProperties::kSaved;
  }
  // No decoded page stays in memory.
  canvas.SetPicture(nullptr);
  canvas.SetWidth(1);
  if (saved) target = modManageFiles::GetFileName(written);
  return saved;
}

// The page's file as `destination`. A folder under the page's name, or a link to one, is no file
// to replace: the copy would go into it, wherever the link leads.
ShellCopyResult CopyToDestination(const std::string& source, const std::string& destination, core::WindowHandle owner) {
  if (modManageFiles::IsExistingFolder(destination)) return ShellCopyResult::Failed;
  return modManageFiles::CopyOrMoveWithShellResult(owner, source, destination, false, !modMainStart::ExtractOverwrite,
                                                   false);
}

// The page's file as it is stored, copied to `destination`.
ShellCopyResult CopyUnchanged(const tk::ListBox& list, const std::string& pageName, const std::string& target,
                              const std::string& destination, core::WindowHandle owner, WorkFiles& files) {
  if (modMainStart::OpenMode != modMainStart::OpenModes::Archive)
    return CopyToDestination(pageName, destination, owner);
  const int16_t kind = modMainStart::ArchiveKind;
  std::string workerCopy;
  if (kind != kSevenZipOrTar && modMultiThreadingExtract::GetPreExtractedFile(pageName, workerCopy))
    return CopyToDestination(workerCopy, destination, owner);
  if (!modMainStart::TempFolderReady()) return ShellCopyResult::Failed;
  files.Add(modMainStart::InTempFolder(target));
  if (!containers::ExtractPageOfKind(kind, list.Tag(), pageName, modMainStart::TempFolder, target, false))
    return ShellCopyResult::Failed;
  return CopyToDestination(modMainStart::InTempFolder(target), destination, owner);
}

// One page from its name to the destination; true when it is there afterwards. A replace the
// user declined leaves the old file, which counts.
bool ExtractPage(const tk::ListBox& list, const std::string& pageName, std::string target, core::WindowHandle owner) {
  WorkFiles files;
  const bool written = WritePicture(pageName, target, files);
  // Once the end is asked for, a page's reading gives up: what came of it may be its placeholder.
  if (platform::EndRequested()) return false;
  const std::string destination = modManageFiles::AddBackslash(modMainStart::ExtractDestFolder) + target;
  const ShellCopyResult copied = written ? CopyToDestination(modMainStart::InTempFolder(target), destination, owner)
                                         : CopyUnchanged(list, pageName, target, destination, owner, files);
  return copied != ShellCopyResult::Failed && modManageFiles::PathExists(destination);
}

// The pages of the run; false when any page failed or Stop was pressed.
bool ExtractPages(frmProgressExtract& progress, tk::ListBox& list, int16_t first, int16_t last) {
  // The destination reaches the disk once, after the last page, before the run is told ended.
  const platform::FolderSyncBatch batch;
  bool failed = false;
  const containers::ExtractNaming naming = containers::CurrentExtractNaming(list.Tag());
  for (int32_t position = first; position <= last; ++position) {
    tk::DoEvents();
    const bool listed = position >= 1 && position <= list.ListCount();
    const std::string pageName = listed ? list.List(position - 1) : std::string();
    const std::string target = listed ? containers::ExtractTargetName(pageName, naming) : std::string();
    const std::string shown = target.empty() ? modManageFiles::GetFileName(pageName) : target;
    if (position == first) {
      progress.IniciarProgreso(shown, static_cast<int16_t>(std::min<int32_t>(last - first + 1, INT16_MAX)),
                               modMainStart::ExtractDestFolder);
    } else {
      progress.AumentarProgreso(shown);
    }
    if (!target.empty() && ExtractPage(list, pageName, target, progress.hWnd()))
      ++modMainStart::SessionImagesExtracted;
    else
      failed = true;
    if (progress.m_bExtraccionCancelada) return false;
  }
  return !failed;
}

}  // namespace

void SaveCurrentPageToFolder(tk::ListBox& list, int16_t first, int16_t last) {
  frmProgressExtract& progress = tk::FormOf<frmProgressExtract>();
  bool done;
  try {
    done = ExtractPages(progress, list, first, last);
  } catch (...) {
    // The run ends here; the page's work files went with its scope.
    progress.FinalizarProgreso(true);
    return;
  }
  progress.FinalizarProgreso(!done);
  core::CurrentOpenerHooks().AñadirReciente(modMainStart::ExtractDestFolder);
}

}  // namespace modExtractPages
