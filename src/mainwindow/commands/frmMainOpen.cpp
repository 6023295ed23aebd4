// The main window's open commands: a comic archive, image files, a folder of images, a list of
// images gathered in the picker, a PDF, the frames of a video, a comic chosen in the comic
// manager, and a video made of the pages.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenPathSource.h"
#include "core/PathOpenerHooks.h"
#include "core/modBrowseFolder.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "dialogs/frmSelectFiles.h"
#include "exports/frmToVideo.h"
#include "language/CLanguage.h"
#include "mainwindow/CommandFrame.h"
#include "mainwindow/commands/PageCommandsShared.h"
#include "mainwindow/frmMain.h"
#include "manager/frmSearchCb.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

using Filters = std::vector<std::pair<std::string, std::string>>;

const Filters& ComicFilters() {
  static const Filters filters = {
      {"*.cbr;*.cbz;*.cb7;*.cbt;*.rar;*.zip;*.7z;*.tar", "*.cbr;*.cbz;*.cb7;*.cbt;*.rar;*.zip;*.7z;*.tar"},
      {"*.cbr;*.cbz;*.cb7;*.cbt", "*.cbr;*.cbz;*.cb7;*.cbt"},
      {"*.rar;*.zip;*.7z;*.tar", "*.rar;*.zip;*.7z;*.tar"},
      {"All files(*.*)", "*.*"}};
  return filters;
}

// The text shown is not quite the pattern: both are kept as they were.
const Filters& ImageFilters() {
  static const Filters filters = {{"*jpg;*.jpeg;*bmp;*.png;*.webp;*.tif;*.gif;*.heif;*.heic",
                                   "*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.gif;*.jfif;*.heif;*heic"}};
  return filters;
}

const Filters& PdfFilters() {
  static const Filters filters = {{"*.pdf", "*.pdf"}};
  return filters;
}

// The first of the folders in these settings that exists, unless earlier folders are not to be
// offered; "" for none.
std::string StartFolder(std::initializer_list<int> slots) {
  if (cfg::Flag(cfg::kNoStartFolderSlot)) return "";
  for (int slot : slots) {
    const std::string& folder = modMainStart::Setting(slot);
    if (modManageFiles::PathExists(folder)) return folder;
  }
  return "";
}

tk::FileDialogResult AskForFiles(frmMain& owner, const char* titleKey, const Filters& filters, int filterIndex,
                                 const std::string& folder, bool several) {
  tk::FileDialogRequest request;
  request.title = AppLanguage.GetString(titleKey);
  request.filters = filters;
  request.filterIndex = filterIndex;
  request.initialFolder = folder;
  request.multiSelect = several;
  request.fileMustExist = true;
  request.pathMustExist = true;
  request.owner = &owner;
  return tk::Dialogs().OpenFile(request);
}

// The one file a confirmed dialog chose; "" when it was cancelled.
std::string ChosenFile(const tk::FileDialogResult& chosen) {
  return chosen.accepted && !chosen.files.empty() ? chosen.files.front() : std::string();
}

void OpenNow(const std::string& path, int16_t startPage) {
  core::CurrentPathOpenerHooks().OpenPath(path, true, false, modMainStart::kLastPath, startPage, false);
}

void ShowVideoWindow(frmMain& main, bool create) {
  mainwindow::CommandFrame frame(main, {});
  modMainStart::VideoCreateMode = create;
  frame.ShowWindow(mainwindow::ShowModal<frmToVideo>);
}

}  // namespace

void frmMain::WireOpenCommands() {
  MenuAbrirComprimido.Click = [this] { MenuAbrirComprimido_Click(); };
  MenuUnaImagen.Click = [this] { MenuUnaImagen_Click(); };
  MenuDirectorio.Click = [this] { MenuDirectorio_Click(); };
  MenuListaArchivos.Click = [this] { MenuListaArchivos_Click(); };
  MenuAbrirPDF.Click = [this] { MenuAbrirPDF_Click(); };
  MenuAbrirVideo.Click = [this] { MenuAbrirVideo_Click(); };
  menuCrearVideo.Click = [this] { menuCrearVideo_Click(); };
  menuSearch.Click = [this] { menuSearch_Click(); };
  mnuCopiarPortapapeles.Click = [this] { mnuCopiarPortapapeles_Click(); };
  mnuPreviews.Click = [this] { mnuPreviews_Click(); };
  menuVerLista.Click = [this] { menuVerLista_Click(); };
  mnuShowFileInfo.Click = [this] { mnuShowFileInfo_Click(); };
  mnuPrevCBFile.Click = [this] { mnuPrevCBFile_Click(); };
  mnuNextCBFile.Click = [this] { mnuNextCBFile_Click(); };
}

void frmMain::MenuAbrirComprimido_Click() {
  mainwindow::CommandFrame frame(*this, {});
  const int filter = modMainStart::Integer16Of(modMainStart::Setting(cfg::kComicFilterSlot)).value_or(1);
  const tk::FileDialogResult chosen = AskForFiles(*this, "FRM1_MENU_OPENCOMPRESSEDFILE", ComicFilters(), filter,
                                                  StartFolder({cfg::kComicFolderSlot}), false);
  frame.AfterSystemDialog();
  const std::string path = ChosenFile(chosen);
  if (path.empty()) return;
  const int filters = static_cast<int>(ComicFilters().size());
  if (chosen.filterIndex != filter && chosen.filterIndex >= 1 && chosen.filterIndex <= filters)
    modMainStart::AppConfig.ChangeSetting(cfg::kComicFilterSlot, std::to_string(chosen.filterIndex));
  OpenNow(path, mainwindow::GetSavedPage(path));
}

// Several images queue all but the last, which shows the first of them; an open list of images
// takes them in.
void frmMain::MenuUnaImagen_Click() {
  mainwindow::CommandFrame frame(*this, {});
  const tk::FileDialogResult chosen = AskForFiles(*this, "FRM1_MENU_OPENIMAGE", ImageFilters(), 1,
                                                  StartFolder({cfg::kImagesFolderSlot, cfg::kLastFolderSlot}), true);
  frame.AfterSystemDialog();
  if (!chosen.accepted) return;
  std::vector<std::string> files;
  for (const std::string& file : chosen.files) {
    if (!file.empty()) files.push_back(file);
  }
  if (files.empty()) return;
  if (files.size() == 1) {
    OpenNow(files.front(), 1);
    modMainStart::AppConfig.ChangeSetting(cfg::kImagesFolderSlot, modManageFiles::GetFolderOrSelf(files.front()));
    return;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const bool last = i + 1 == files.size();
    core::CurrentPathOpenerHooks().OpenPath(
        files[i], true, false, last ? modMainStart::kLastPath : modMainStart::kMorePathsMayFollow, 1, false);
  }
  const std::string folder = modManageFiles::RemoveTrailingSeparator(modManageFiles::GetFolderPart(files.front()));
  modMainStart::AppConfig.ChangeSetting(cfg::kImagesFolderSlot, folder);
}

// A folder without images has been told by the folder opener; the picker comes again at it until
// the user cancels.
void frmMain::MenuDirectorio_Click() {
  mainwindow::CommandFrame frame(*this, {});
  std::string start = StartFolder({cfg::kLastFolderSlot});
  if (start.empty() && modManageFiles::PathExists(modMainStart::Setting(cfg::kImagesFolderSlot)))
    start = modMainStart::Setting(cfg::kImagesFolderSlot);
  for (;;) {
    const std::string folder =
        modBrowseFolder::BrowseForFolder(true, *this, AppLanguage.GetString("FRM6_TITLE"), start);
    if (folder.empty()) return;
    const bool recursive = !cfg::Is(cfg::kSubfoldersSlot, 0);
    if (core::CurrentPathOpenerHooks().OpenFolder(folder, "", recursive, false, modMainStart::kLastPath)) return;
    if (modManageFiles::PathExists(folder)) start = folder;
  }
}

// The picker opens the list it gathers itself; nothing is read back.
void frmMain::MenuListaArchivos_Click() {
  mainwindow::CommandFrame frame(*this, {});
  frame.ShowWindow(mainwindow::ShowModal<frmSelectFiles>);
}

// The window draws in pixels while the dialog is open, as it always has; the page keeps its
// pointer.
void frmMain::MenuAbrirPDF_Click() {
  mainwindow::CommandFrame frame(*this, {.arrowPointer = false});
  frmResources& resources = tk::FormOf<frmResources>();
  const int mainScale = ScaleMode(), resourcesScale = resources.ScaleMode();
  SetScaleMode(tk::vbPixels);
  resources.SetScaleMode(tk::vbPixels);
  const tk::FileDialogResult chosen =
      AskForFiles(*this, "FRM1_MENU_OPENPDF", PdfFilters(), 1, StartFolder({cfg::kPdfFolderSlot}), false);
  SetScaleMode(mainScale);
  resources.SetScaleMode(resourcesScale);
  frame.AfterSystemDialog();
  const std::string path = ChosenFile(chosen);
  if (path.empty()) return;
  modMainStart::AppConfig.ChangeSetting(cfg::kPdfFolderSlot, modManageFiles::GetFolderOrSelf(path));
  OpenNow(path, 1);
}

void frmMain::MenuAbrirVideo_Click() {
  ShowVideoWindow(*this, false);
}

void frmMain::menuCrearVideo_Click() {
  ShowVideoWindow(*this, true);
}

void frmMain::menuSearch_Click() {
  mainwindow::CommandFrame frame(*this, {});
  frame.ShowWindow(mainwindow::ShowModal<frmSearchCb>);
  tk::DoEvents();
  if (!m_sOpenFileSearched.empty()) OpenNow(m_sOpenFileSearched, mainwindow::GetSavedPage(m_sOpenFileSearched));
}
