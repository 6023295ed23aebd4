// The comic before or after the open one in its folder: the folder's cbr, cbz and cba files
// (hidden ones too) in natural order, wrapping at both ends, the neighbour opened at its
// remembered page. The folder is listed afresh every time. Steps kept one behind the other count
// from the comic the steps before got to (viewer/ReaderAsks.h), and only the last opens one.
#include <string>

#include "core/FlagRaised.h"
#include "core/OpenPathSource.h"
#include "core/PathOpenerHooks.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/commands/OpenRules.h"
#include "mainwindow/commands/PageCommandsShared.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modMainStartPages.h"
#include "viewer/ReaderAsks.h"

namespace {

// The folder's comic names into ListFilesToLoadCB, in natural order.
void ListComicsOfFolder(frmResources& resources, const std::string& folder) {
  tk::FileListBox& files = resources.FileCbFilesInFolder;
  if (files.Path() == folder)
    files.Refresh();
  else
    files.SetPath(folder);
  resources.ListInputAux.Clear();
  for (int i = 0; i < files.ListCount(); ++i) resources.ListInputAux.AddItem(files.List(i), -1);
  ui::SortListNatural(resources.ListInputAux, resources.ListAuxOrdenada, resources.ListFilesToLoadCB);
}

}  // namespace

void frmMain::mnuPrevCBFile_Click() {
  OpenNeighbourComic(false);
}

void frmMain::mnuNextCBFile_Click() {
  OpenNeighbourComic(true);
}

// A folder with no comic of the three kinds (the open one being of another kind) opens nothing, nor
// do steps that come back to the comic open.
void frmMain::OpenNeighbourComic(bool next) {
  // The page engine takes a shorter time for the first page while the command runs.
  core::FlagRaised opening(modMainStart::OpenedByNextPrevFile);
  if (modMainStart::OpenMode != modMainStart::OpenModes::Archive) return;
  try {
    const std::string open = modMainStart::FileList().Tag();
    const std::string archive = viewer::ComicSteppedTo().value_or(open);
    const std::string folder = modManageFiles::GetFolderOrSelf(archive);
    frmResources& resources = tk::FormOf<frmResources>();
    ListComicsOfFolder(resources, folder);
    const tk::ListBox& comics = resources.ListFilesToLoadCB;
    const int32_t count = comics.ListCount();
    if (count == 0) return;
    const std::string current = modManageFiles::GetFileName(archive);
    int32_t at = -1;
    for (int32_t i = 0; i < count && at < 0; ++i) {
      if (comics.List(i) == current) at = i;
    }
    const std::string neighbour = comics.List(mainwindow::NeighbourComicPosition(
        next ? mainwindow::ComicStep::Next : mainwindow::ComicStep::Previous, at, count));
    if (neighbour == current) return;
    const std::string path = folder + neighbour;
    if (viewer::StepPassing()) {
      viewer::PassStep(path);
      return;
    }
    if (neighbour == modManageFiles::GetFileName(open)) return;
    core::CurrentPathOpenerHooks().OpenPath(path, true, false, modMainStart::kLastPath, mainwindow::GetSavedPage(path),
                                            false);
  } catch (...) {
  }
}
